// Every D-Bus message the program sends is wiped once libdbus lets it go (Linux). The
// accessibility bridge announces each new password to screen readers in such a message, and
// libdbus keeps up to five sent messages of 10 KiB or less for reuse, each body left as it was:
// a later, shorter message overwrites only its beginning, so an earlier password stayed readable
// there, out of reach of the wipe of freed memory. This definition takes the place of libdbus's
// dbus_connection_send for the whole process (Qt's D-Bus module calls it for every message it
// sends) and gives each message a data slot, whose free function libdbus calls as the message's
// last reference goes, before it caches or frees it; that function wipes every string of the
// body. Linked with freed_memory_wipe wherever it is.
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <string.h>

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

} // namespace

extern "C" dbus_bool_t dbus_connection_send(DBusConnection* connection, DBusMessage* message,
                                            dbus_uint32_t* serial) {
    using send_function = dbus_bool_t (*)(DBusConnection*, DBusMessage*, dbus_uint32_t*);
    static const auto libdbus_send =
        reinterpret_cast<send_function>(dlvsym(RTLD_NEXT, "dbus_connection_send", "LIBDBUS_1_3"));
    if (libdbus_send == nullptr)
        return FALSE;
    const dbus_int32_t slot = wipe_slot();
    // A message sent again already has its slot; setting it anew would wipe it at once.
    if (message != nullptr && slot >= 0 && dbus_message_get_data(message, slot) == nullptr)
        dbus_message_set_data(message, slot, message, wipe_let_go_message);
    return libdbus_send(connection, message, serial);
}
