#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs Wine with the address space laid out without randomization. Debian's wine64 starts
# without Wine's preloader, so its heap begins at a random place up to 1 GB above the loader,
# and about one start in a thousand it lands on the page Windows keeps for its shared user
# data: Wine then fails before the program runs ("failed to map the shared user data").
# Everything that starts Wine for the tests goes through here, or through the same setarch.
exec setarch "$(uname -m)" -R wine "$@"
