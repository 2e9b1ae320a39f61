// SPDX-License-Identifier: GPL-2.0-or-later
// session_manager: the smallest X session manager (XSMP, through libSM) that ends a session.
//   session_manager ADDRESS_FILE
// Listens, writes the SESSION_MANAGER value for the clients to ADDRESS_FILE, and accepts
// clients. On SIGUSR1 it asks every client to save for a shutdown (SaveYourself, shutdown,
// no interaction), waits for each to say it is done, sends Die, prints "saved N" and ends.
// On SIGUSR2 it asks the same but lets the clients interact with the user (each is granted
// it when it asks); a client that cancels the shutdown makes it print "cancelled", tell every
// client the shutdown is cancelled and go on running, as a desktop's log-out does.
// Exit 1 when a client does not finish saving within 30 s.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs a single-threaded poll loop over two signals, the ICE listeners and the accepted
// connections. libSM calls new_client for a connection, which allocates a Client and passes it as
// the data pointer of that connection's callbacks. The callbacks run inside IceProcessMessages and
// only note progress on the Client; main reads those flags on each pass during a shutdown and
// decides what to send. A Client joins the shared list when it registers and stays there until the
// process ends, even after its connection has closed.
struct Client {
    // Null once the client has closed its connection. The list keeps such entries, so sends check
    // this first.
    SmsConn connection = nullptr;
    // Set for the clients connected when the signal arrives. One that registers later keeps false
    // and is not waited for.
    bool saving = false;
    // Also set when the client closes its connection, so leaving in the middle of a save does not
    // hold up the shutdown.
    bool done = false;
    bool cancelled = false;
};

std::vector<Client*> clients;

// A client without a previous id gets a generated one; any previous id is accepted as it is.
// Returning 1 tells libSM that the id was valid.
Status register_client(SmsConn connection, SmPointer data, char* previous_id) {
    auto* client = static_cast<Client*>(data);
    char* id = previous_id != nullptr ? previous_id : SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    // SmsGenerateClientID hands over allocated memory, so the generated id is released once the
    // reply has been sent.
    if (id != previous_id) {
        std::free(id);
    }
    // A connection that never registers stays out of the list, so it is neither asked to save nor
    // counted.
    clients.push_back(client);
    std::printf("registered\n");
    // Standard output is fully buffered when it is not a terminal, so without the flush a waiting
    // reader would not see the line yet.
    std::fflush(stdout);
    return 1;
}

// The success flag is ignored: a client that reports a failed save still counts as done and as
// saved.
void save_yourself_done(SmsConn, SmPointer data, Bool) {
    static_cast<Client*>(data)->done = true;
}

void grant_interaction(SmsConn connection, SmPointer, int) {
    SmsInteract(connection);
}
// Only notes the answer. The loop in main acts on it once every client that was asked is done.
void interaction_done(SmsConn, SmPointer data, Bool cancel_shutdown) {
    static_cast<Client*>(data)->cancelled = cancel_shutdown != 0;
}
void ignore_save_request(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Despite its name this does answer: the client is told to start its second phase at once. Left
// without an answer, it would not get to SaveYourselfDone and the deadline would pass.
void ignore_phase2(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}
// libSM hands the array and its properties over to the callback, so both are freed here; nothing
// is stored.
void free_properties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) {
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}
void free_names(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}
// The client waits for a reply, so it gets an empty list, which matches free_properties keeping
// nothing.
void no_properties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

void close_connection(SmsConn connection, SmPointer data, int count, char** reasons) {
    auto* client = static_cast<Client*>(data);
    client->done = true;
    SmFreeReasons(count, reasons);
    // Fetched before SmsCleanUp, which frees the SmsConn it is read from.
    IceConn ice = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    // Without this, IceCloseConnection may first negotiate the shutdown with the other side
    // instead of closing at once.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client->connection = nullptr;
}

// The mask has to name each callback filled in below, as libSM takes only the masked ones.
// Returning 1 accepts the connection.
Status new_client(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                  char**) {
    auto* client = new Client{connection};
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client = {register_client, client};
    callbacks->interact_request = {grant_interaction, client};
    callbacks->interact_done = {interaction_done, client};
    callbacks->save_yourself_request = {ignore_save_request, client};
    callbacks->save_yourself_phase2_request = {ignore_phase2, client};
    callbacks->save_yourself_done = {save_yourself_done, client};
    callbacks->close_connection = {close_connection, client};
    callbacks->set_properties = {free_properties, client};
    callbacks->delete_properties = {free_names, client};
    callbacks->get_properties = {no_properties, client};
    return 1;
}

Bool allow_local_host(char*) {
    return True;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: session_manager ADDRESS_FILE\n", stderr);
        return 2;
    }
    char error[256] = {};
    if (!SmsInitialize("quorvane-test", "1", new_client, nullptr, allow_local_host, sizeof error,
                       error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listener_count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listener_count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listener_count; ++i) {
        // With a host check that agrees, clients can connect without an entry in an ICE authority
        // file.
        IceSetHostBasedAuthProc(listeners[i], allow_local_host);
    }
    // Joins the listeners' addresses with commas, the form clients expect in SESSION_MANAGER.
    char* address = IceComposeNetworkIdList(listener_count, listeners);
    if (FILE* out = std::fopen(argv[1], "w")) {
        std::fputs(address, out);
        std::fclose(out);
    }
    std::free(address);

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    // Blocked signals stay pending for signalfd to read; unblocked, their default action would end
    // the process.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signal_fd = signalfd(-1, &signals, 0);

    std::vector<IceConn> connections;
    bool shutting_down = false;
    std::time_t deadline = 0;
    for (;;) {
        std::vector<pollfd> fds;
        // The order matters, as results are looked up by position: the signal at 0, the listeners
        // from 1, then the connections. With two listeners the first connection is at 3.
        fds.push_back({signal_fd, POLLIN, 0});
        for (int i = 0; i < listener_count; ++i) {
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        }
        for (IceConn connection : connections) {
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        }
        // The 200 ms limit lets the deadline below be tested even when no client sends anything.
        poll(fds.data(), fds.size(), 200);

        if ((fds[0].revents & POLLIN) != 0) {
            signalfd_siginfo info;
            if (read(signal_fd, &info, sizeof info) > 0) {
                shutting_down = true;
                // A further signal during a shutdown asks the connected clients again and starts
                // the 30 s anew.
                deadline = std::time(nullptr) + 30;
                const int style =
                    info.ssi_signo == SIGUSR2 ? SmInteractStyleAny : SmInteractStyleNone;
                for (Client* client : clients) {
                    if (client->connection != nullptr) {
                        client->saving = true;
                        // Answers from an earlier, cancelled round must not count for this one.
                        client->done = false;
                        client->cancelled = false;
                        SmsSaveYourself(client->connection, SmSaveBoth, True, style, False);
                    }
                }
            }
        }
        for (int i = 0; i < listener_count; ++i) {
            if ((fds[1 + i].revents & POLLIN) != 0) {
                IceAcceptStatus status;
                if (IceConn connection = IceAcceptConnection(listeners[i], &status)) {
                    connections.push_back(connection);
                }
            }
        }
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if ((fds[1 + listener_count + i].revents & (POLLIN | POLLHUP)) != 0 &&
                IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                IceSetShutdownNegotiation(connections[i], False);
                IceCloseConnection(connections[i]);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                // Erasing shifts the later connections away from their places in fds. The rest
                // wait for the next pass, where poll reports their unread data again.
                break;
            }
        }

        if (shutting_down) {
            int saved = 0;
            // Starts true, so with no clients a signal leads straight to "saved 0". With three
            // clients of which one left before the signal, two are waited for and the result is
            // "saved 2".
            bool all_done = true;
            for (Client* client : clients) {
                saved += client->saving && client->done ? 1 : 0;
                all_done = all_done && (!client->saving || client->done);
            }
            bool cancelled = false;
            for (Client* client : clients) {
                cancelled = cancelled || client->cancelled;
            }
            // A cancel alone is not enough: the clients that were asked must all be done before
            // anyone hears of it.
            if (all_done && cancelled) {
                for (Client* client : clients) {
                    client->saving = false;
                    if (client->connection != nullptr) {
                        SmsShutdownCancelled(client->connection);
                        IceFlush(SmsGetIceConnection(client->connection));
                    }
                }
                std::printf("cancelled\n");
                std::fflush(stdout);
                shutting_down = false;
                continue;
            }
            if (all_done) {
                for (Client* client : clients) {
                    if (client->connection != nullptr) {
                        SmsDie(client->connection);
                        // The process ends right after this loop, so a Die still in the ICE buffer
                        // would be lost.
                        IceFlush(SmsGetIceConnection(client->connection));
                    }
                }
                std::printf("saved %d\n", saved);
                return 0;
            }
            // Whole seconds are compared: a signal at second 100 sets the deadline to 130, and the
            // first failing check is at 131.
            if (std::time(nullptr) > deadline) {
                std::fputs("a client did not finish saving\n", stderr);
                return 1;
            }
        }
    }
}
