#!/usr/bin/env python3
"""A virtual display of its own for the whole-program tests.

Run as a program, `xvfb.py COMMAND ARG...` runs the command with DISPLAY
naming a fresh Xvfb, ends the server after it and ends with the command's
status. The tests start their displays this way rather than with
`xvfb-run -a`, which picks the first display number without a lock file:
two tests starting at the same moment can pick the same one, and the
compositors' XWayland servers of the session tests take low numbers too."""

import os
import random
import signal
import subprocess
import sys


def start():
    """An Xvfb on a display number nothing else has, as (process, display);
    an OSError when none would start. A free number is drawn at random from the
    high ones. The server tells when it is ready, so it answers the first
    client, and does not reset when its last client leaves (a reset refuses
    who connects meanwhile)."""
    with open("/proc/net/unix") as sockets:
        taken = sockets.read()
    for number in random.sample(range(1000, 30000), 20):
        socket = f"/tmp/.X11-unix/X{number}"
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(socket) or socket in taken:
            continue
        read, write = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", f":{number}", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        ready = b""
        while not ready.endswith(b"\n"):
            chunk = os.read(read, 16)  # nothing more once the server ended
            if not chunk:
                break
            ready += chunk
        os.close(read)
        if ready.strip() == str(number).encode():
            return server, f":{number}"
        server.wait()
    raise OSError("Xvfb did not start on any of 20 free display numbers")


def stop(process):
    """Ends a process, the server or a program on it: asked first, then
    killed when it has not ended after 5 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main(command):
    try:
        server, display = start()
    except OSError as error:
        print(f"xvfb.py: {error}", file=sys.stderr)
        return 1
    # A test stopped for its time still ends its server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XAUTHORITY", None)
        return subprocess.run(command, env=env).returncode
    finally:
        stop(server)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: xvfb.py COMMAND [ARG...]")
    sys.exit(main(sys.argv[1:]))
