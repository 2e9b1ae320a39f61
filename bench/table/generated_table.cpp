// SPDX-License-Identifier: GPL-2.0-or-later
#include "generated_table.h"

#include <array>
#include <string_view>

namespace quorvane::bench {

namespace {

constexpr std::array<std::string_view, 6> FILES = {
    "std_naval_ships_xml", "std_naval_crew_xml",        "std_naval_quests_xml",
    "std_naval_items_xml", "std_naval_settlements_xml", "std_naval_dialogs_xml"};

constexpr std::array<std::string_view, 5> SOURCES = {
    "\"Raise the sails, captain! The wind is with us.\"",
    "\"The crew says \"\"{SHIP_NAME}\"\" is ready.\nPay {GOLD_ICON}{AMOUNT} to set sail.\"",
    "Boarding party",
    "\"{=!}Hold the line, lads, and keep the oars steady\r\nuntil the drums stop.\"",
    "\"Repair the hull, mend the nets, and load the \"\"Greek fire\"\" barrels.\""};

constexpr std::array<std::string_view, 5> TARGETS = {
    "\"Napněte plachty, kapitáne! Vítr je s námi.\"",
    "\"Posádka říká, že \"\"{SHIP_NAME}\"\" je připravena.\nZaplaťte {GOLD_ICON}{AMOUNT} a "
    "vyplujte.\"",
    "Výsadková četa",
    "\"{=!}Držte linii, hoši, a veslujte klidně\r\naž do chvíle, kdy bubny utichnou.\"",
    "\"Opravte trup, zašijte sítě a naložte sudy s \"\"řeckým ohněm\"\".\""};

} // namespace

std::string generated_table(std::size_t bytes) {
    std::string table = "Key,Source,Target\r\n";
    table.reserve(bytes + 512);
    for (std::size_t row = 0; table.size() < bytes; ++row) {
        table += "NavalDLC/ModuleData/Languages/DE/";
        table += FILES[row % FILES.size()];
        table += "-de.xml::str_";
        table += std::to_string(row);
        table += ',';
        table += SOURCES[row % SOURCES.size()];
        table += ',';
        table += TARGETS[(row / 2) % TARGETS.size()];
        table += "\r\n";
    }
    return table;
}

} // namespace quorvane::bench
