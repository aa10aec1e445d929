#include "process_setup/toolkit_environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void set_env(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// Each test starts outside any session, in a runtime folder of its own that it may give a bus
// socket, and gets the process's own variables back afterwards.
class ToolkitEnvironment : public testing::Test {
protected:
    void SetUp() override {
        runtime_ = std::filesystem::temp_directory_path() /
                   ("toolkit-environment-" + std::to_string(getpid()));
        std::filesystem::create_directory(runtime_);
        for (const char* name : names_)
            unsetenv(name);
    }
    void TearDown() override {
        if (bus_ >= 0)
            close(bus_);
        std::filesystem::remove_all(runtime_);
        for (std::size_t i = 0; i < std::size(names_); ++i)
            set_env(names_[i], saved_[i]);
    }

    // A listening socket at <runtime>/bus, as a session's bus daemon leaves it.
    void start_bus() {
        bus_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (runtime_ / "bus").string();
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(bus_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    std::filesystem::path runtime_;

private:
    static constexpr const char* names_[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                                             "TMPDIR"};
    std::optional<std::string> saved_[3] = {env(names_[0]), env(names_[1]), env(names_[2])};
    int bus_ = -1;
};

TEST_F(ToolkitEnvironment, OutsideASessionNothingAutolaunchesAndNoRuntimeFolderCanBeMade) {
    setenv("TMPDIR", "/var/tmp", 1);
    prepare_toolkit_environment();
    // Both stay so for the whole run: Qt connects to the bus lazily and may look for its
    // runtime folder again.
    EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    EXPECT_EQ(env("TMPDIR"), "/dev/null");
}

TEST_F(ToolkitEnvironment, ABusNamedByItsAddressIsLeftAlone) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", 1);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    prepare_toolkit_environment();
    EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
    EXPECT_EQ(env("TMPDIR"), std::nullopt);
}

TEST_F(ToolkitEnvironment, ABusInTheRuntimeFolderIsFoundAsLibdbusFindsIt) {
    start_bus();
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    prepare_toolkit_environment();
    EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), std::nullopt);
}

TEST_F(ToolkitEnvironment, ARuntimeFolderWithoutABusStillKeepsAutolaunchOff) {
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    prepare_toolkit_environment();
    EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    EXPECT_EQ(env("TMPDIR"), std::nullopt);
}

} // namespace
