#!/usr/bin/python3
# Saves a PNG of the whole screen of a running GNOME Shell or KWin session,
# over the session bus of DBUS_SESSION_BUS_ADDRESS.
#   screenshot.py gnome|kwin <file.png>
# GNOME Shell takes screenshots for its own tools only: this asks under the
# name of GNOME's screenshot tool. KWin does so where it was started with
# KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1.
import os
import struct
import sys
import zlib

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402


def gnome(path):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                  GLib.Variant("(su)", ("org.gnome.Screenshot", 4)), None, Gio.DBusCallFlags.NONE, -1, None)
    reply = bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                          "Screenshot", GLib.Variant("(bbs)", (False, False, os.path.abspath(path))),
                          GLib.VariantType("(bs)"), Gio.DBusCallFlags.NONE, -1, None)
    if not reply.unpack()[0]:
        raise SystemExit("GNOME Shell took no screenshot")


def png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def kwin(path):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    read_end, write_end = os.pipe()
    fds = Gio.UnixFDList.new()
    fds.append(write_end)
    os.close(write_end)
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
        GLib.Variant("(a{sv}h)", ({}, 0)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, -1, fds, None)
    info = reply.unpack()[0]
    width, height, stride = info["width"], info["height"], info["stride"]
    data = b""
    with os.fdopen(read_end, "rb") as f:
        while len(data) < stride * height:
            block = f.read(stride * height - len(data))
            if not block:
                break
            data += block
    # 32-bit pixels as QImage keeps them on a little-endian machine: B, G, R, A.
    rows = []
    for y in range(height):
        line = data[y * stride:y * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(bytes(rgb))
    png(path, width, height, rows)


{"gnome": gnome, "kwin": kwin}[sys.argv[1]](sys.argv[2])
