#!/usr/bin/env python3
"""Drives a headless mutter as GNOME's remote desktop does, for desktop_run: one RemoteDesktop
session with a ScreenCast stream of its one monitor, kept while this runs (mutter ends both when
their caller leaves the bus). Reads one command a line from COMMANDS and answers each with a line
on ANSWERS: "ok", or "error: ..." (pointer places are in the monitor's pixels):

    move X Y | button LEFT down|up | key KEYSYM down|up | picture FILE.png
    changed BEFORE.png AFTER.png | quit

A picture is one frame of the stream through PipeWire, taken by GStreamer's pipewiresrc;
"changed" answers "ok X Y WIDTH HEIGHT", the box round every pixel that differs between two
pictures by more than 8 in a colour ("ok none" when none does).
Usage: mutter_input.py COMMANDS ANSWERS"""
import subprocess
import sys

from gi.repository import Gio, GLib
from PIL import Image, ImageChops

BUTTONS = {"LEFT": 0x110}  # evdev's BTN_LEFT


def call(bus, path, interface, method, arguments=None, reply="()"):
    return bus.call_sync(
        "org.gnome.Mutter." + interface.split(".")[0], path, "org.gnome.Mutter." + interface,
        method, arguments, GLib.VariantType(reply), Gio.DBusCallFlags.NONE, 10000, None).unpack()


def main():
    commands_path, answers_path = sys.argv[1:3]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    (desktop,) = call(bus, "/org/gnome/Mutter/RemoteDesktop", "RemoteDesktop", "CreateSession",
                      reply="(o)")
    session_id = bus.call_sync(
        "org.gnome.Mutter.RemoteDesktop", desktop, "org.freedesktop.DBus.Properties", "Get",
        GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")),
        GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
    (cast,) = call(bus, "/org/gnome/Mutter/ScreenCast", "ScreenCast", "CreateSession",
                   GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                             GLib.Variant("s", session_id)},)), "(o)")
    (stream,) = call(bus, cast, "ScreenCast.Session", "RecordMonitor",
                     GLib.Variant("(sa{sv})", ("", {})), "(o)")
    node = []
    bus.signal_subscribe("org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.ScreenCast.Stream",
                         "PipeWireStreamAdded", stream, None, Gio.DBusSignalFlags.NONE,
                         lambda *signal: node.append(signal[5].unpack()[0]))
    call(bus, desktop, "RemoteDesktop.Session", "Start")
    context = GLib.MainContext.default()
    deadline = GLib.get_monotonic_time() + 10_000_000
    while not node and GLib.get_monotonic_time() < deadline:
        context.iteration(False) or GLib.usleep(10_000)
    if not node:
        sys.exit("mutter_input: the screen cast's PipeWire stream did not come")

    def run(words):
        if words[0] == "move":
            call(bus, desktop, "RemoteDesktop.Session", "NotifyPointerMotionAbsolute",
                 GLib.Variant("(sdd)", (stream, float(words[1]), float(words[2]))))
        elif words[0] == "button":
            call(bus, desktop, "RemoteDesktop.Session", "NotifyPointerButton",
                 GLib.Variant("(ib)", (BUTTONS[words[1]], words[2] == "down")))
        elif words[0] == "key":
            call(bus, desktop, "RemoteDesktop.Session", "NotifyKeyboardKeysym",
                 GLib.Variant("(ub)", (int(words[1], 0), words[2] == "down")))
        elif words[0] == "picture":
            subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={node[0]}",
                            "num-buffers=1", "!", "videoconvert", "!", "pngenc", "!",
                            "filesink", f"location={words[1]}"],
                           check=True, timeout=20, stdout=subprocess.DEVNULL)
        elif words[0] == "changed":
            with Image.open(words[1]) as before, Image.open(words[2]) as after:
                difference = ImageChops.difference(before.convert("RGB"), after.convert("RGB"))
            # mutter's background is drawn again a unit off here and there
            box = difference.point(lambda value: 255 if value > 8 else 0).getbbox()
            if box is None:
                return "none"
            return f"{box[0]} {box[1]} {box[2] - box[0]} {box[3] - box[1]}"
        else:
            raise ValueError(f"unknown command {words[0]}")
        return None

    with open(answers_path, "w", buffering=1) as answers:
        answers.write("ready\n")
        with open(commands_path) as commands:
            for line in commands:
                words = line.split()
                if not words:
                    continue
                if words[0] == "quit":
                    break
                try:
                    said = run(words)
                    while context.iteration(False):
                        pass
                    answers.write("ok\n" if said is None else f"ok {said}\n")
                except Exception as error:  # the caller reports it as the step's failure
                    answers.write(f"error: {error}\n")
    call(bus, desktop, "RemoteDesktop.Session", "Stop")


main()
