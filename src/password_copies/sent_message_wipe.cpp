// Every D-Bus message the program sends is wiped once libdbus lets it go. The accessibility
// bridge announces each new password to screen readers in such a message, and libdbus keeps up
// to five sent messages of 10 KiB or less for reuse, each body left as it was: a later, shorter
// message overwrites only its beginning, so an earlier password stayed readable there. These
// definitions take the place of libdbus's three sending functions for the whole process (Qt's
// D-Bus module sends every message through one of them) and give each message a data slot, whose
// free function libdbus calls as the message's last reference goes, before it caches or frees
// it; that function wipes every string of the body. They change nothing else: libdbus, and the
// allocator under it, are called as they would be. (libdbus 1.14 and 1.16 with Qt 6.4.2 and
// 6.8.2: docs/reliances.md.)
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

namespace {

void wipe_strings(DBusMessageIter& iter) {
    do {
        const int type = dbus_message_iter_get_arg_type(&iter);
        if (type == DBUS_TYPE_STRING) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&iter, static_cast<void*>(&text));
            // The message is no one's any more: its bytes may be written.
            explicit_bzero(const_cast<char*>(text), strlen(text));
        } else if (dbus_type_is_container(type)) {
            DBusMessageIter inner;
            dbus_message_iter_recurse(&iter, &inner);
            wipe_strings(inner);
        }
    } while (dbus_message_iter_next(&iter));
}

// The slot's free function; its data is the message itself.
void wipe_let_go_message(void* data) {
    auto* message = static_cast<DBusMessage*>(data);
    DBusMessageIter iter;
    if (dbus_message_iter_init(message, &iter))
        wipe_strings(iter);
}

dbus_int32_t wipe_slot() {
    static const dbus_int32_t slot = [] {
        dbus_int32_t allocated = -1;
        return dbus_message_allocate_data_slot(&allocated) ? allocated : -1;
    }();
    return slot;
}

// Marks `message` to be wiped once it is let go. Without a slot (libdbus out of memory) it is
// sent all the same.
void wipe_when_let_go(DBusMessage* message) {
    const dbus_int32_t slot = wipe_slot();
    // A message sent again already has its slot; setting it anew would wipe it at once.
    if (message != nullptr && slot >= 0 && dbus_message_get_data(message, slot) == nullptr)
        dbus_message_set_data(message, slot, message, wipe_let_go_message);
}

// libdbus's own definition of `name`: the versioned one, or an unversioned one from a libdbus
// built without versions. Whoever calls these functions is linked with libdbus, so one is always
// there; if none were, nothing could be sent, which is said before the program stops.
template <class function>
function libdbus(const char* name) {
    void* found = dlvsym(RTLD_NEXT, name, "LIBDBUS_1_3");
    if (found == nullptr)
        found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        for (const char* part : {"password-generator: no ", name, " found in libdbus\n"}) {
            [[maybe_unused]] const auto written = write(STDERR_FILENO, part, strlen(part));
        }
        std::abort();
    }
    return reinterpret_cast<function>(found);
}

} // namespace

extern "C" {

dbus_bool_t dbus_connection_send(DBusConnection* connection, DBusMessage* message,
                                 dbus_uint32_t* serial) {
    static const auto send = libdbus<decltype(&dbus_connection_send)>("dbus_connection_send");
    wipe_when_let_go(message);
    return send(connection, message, serial);
}

dbus_bool_t dbus_connection_send_with_reply(DBusConnection* connection, DBusMessage* message,
                                            DBusPendingCall** pending_return, int timeout) {
    static const auto send =
        libdbus<decltype(&dbus_connection_send_with_reply)>("dbus_connection_send_with_reply");
    wipe_when_let_go(message);
    return send(connection, message, pending_return, timeout);
}

DBusMessage* dbus_connection_send_with_reply_and_block(DBusConnection* connection,
                                                       DBusMessage* message, int timeout,
                                                       DBusError* error) {
    static const auto send = libdbus<decltype(&dbus_connection_send_with_reply_and_block)>(
        "dbus_connection_send_with_reply_and_block");
    wipe_when_let_go(message);
    return send(connection, message, timeout, error);
}

} // extern "C"
