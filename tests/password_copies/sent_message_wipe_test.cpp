#include "own_memory.hpp"
#include "password_search.hpp"

#include "generator/alphabet.hpp"
#include "wipe/wipe.hpp"

#include <gtest/gtest.h>
#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

// A message sent through libdbus holds, once libdbus lets it go, none of the text it carried, in
// the body libdbus keeps for reuse. The messages are sent on a connection that never gets past
// authentication, so each stays queued until the connection is closed, which lets it go; the
// text never leaves the process.

namespace {

constexpr std::size_t text_length = 5000;

// The text's i-th character, from the alphabet; kept masked, as password_search looks for it.
std::u16string masked_text() {
    std::u16string masked(text_length, u'\0');
    for (std::size_t i = 0; i < masked.size(); ++i)
        masked[i] =
            static_cast<char16_t>(simvol[(i * 7 + i / 70) % simvol.size()] ^ password_search::mask);
    return masked;
}

struct connection_closer {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using connection_ptr = std::unique_ptr<DBusConnection, connection_closer>;

struct server_closer {
    void operator()(DBusServer* server) const {
        dbus_server_disconnect(server);
        dbus_server_unref(server);
    }
};

class SentMessageWipe : public testing::Test {
protected:
    void SetUp() override {
        DBusError error;
        dbus_error_init(&error);
        // An abstract socket: nothing is made in the file system.
        const std::string address =
            "unix:abstract=sent-message-wipe-test-" + std::to_string(getpid());
        server_.reset(dbus_server_listen(address.c_str(), &error));
        ASSERT_NE(server_, nullptr) << error.message;
        connection_.reset(dbus_connection_open_private(address.c_str(), &error));
        ASSERT_NE(connection_, nullptr) << error.message;
        // A message with room for the text, for libdbus to keep and make the next one from: a
        // message made anew grows its body by realloc as it is built, which may leave the text
        // in a block it lets go, where no wipe reaches.
        DBusMessage* roomy = dbus_message_new_signal("/", "org.example.Test", "Room");
        ASSERT_NE(roomy, nullptr);
        const std::string spaces(2 * text_length, ' ');
        const char* chars = spaces.c_str();
        ASSERT_TRUE(dbus_message_append_args(roomy, DBUS_TYPE_STRING, &chars, DBUS_TYPE_INVALID));
        dbus_message_unref(roomy);
    }

    // Sends a signal whose arguments are the text and a number, as an announcement's are, and
    // lets libdbus let it go.
    void send_text() {
        DBusMessage* message = dbus_message_new_signal("/", "org.example.Test", "Text");
        ASSERT_NE(message, nullptr);
        {
            std::string text(text_length, '\0');
            const std::u16string masked = masked_text();
            for (std::size_t i = 0; i < text.size(); ++i)
                text[i] = static_cast<char>(masked[i] ^ password_search::mask);
            const char* chars = text.c_str();
            const dbus_int32_t number = 1;
            ASSERT_TRUE(dbus_message_append_args(message, DBUS_TYPE_STRING, &chars, DBUS_TYPE_INT32,
                                                 &number, DBUS_TYPE_INVALID));
            wipe(std::span(text.data(), text.size()));
        }
        ASSERT_TRUE(dbus_connection_send(connection_.get(), message, nullptr));
        dbus_message_unref(message);
        connection_.reset(); // its queue lets the message go
    }

    // Whether the text stands anywhere but in this thread's stack, where building and sending
    // it leave pieces of it (seen in Debian 13); a kept body is in the heap.
    bool text_in_memory() const {
        const char here = 0;
        for (const auto block : own_writable_memory()) {
            const auto* start = reinterpret_cast<const char*>(block.data());
            if (std::less_equal<>()(start, &here) && std::less<>()(&here, start + block.size()))
                continue;
            if (!search_.find_in(block, reinterpret_cast<std::uintptr_t>(block.data())).empty())
                return true;
        }
        return false;
    }

    // Made first, so that none of its buffers takes a block the message lets go.
    const password_search search_{{masked_text()}};

    std::unique_ptr<DBusServer, server_closer> server_;
    connection_ptr connection_;
};

} // namespace

// libdbus keeps the message for reuse, its body as it was, but for its strings.
TEST_F(SentMessageWipe, TheTextIsGoneOnceTheMessageIsLetGo) {
    send_text();
    EXPECT_FALSE(text_in_memory());
}
