#!/usr/bin/env python3
"""Screenshots of the no-win notice, the hint's hand and the daily puzzle's panel, made by driving the game.

usage: tools/advice_screens.py BIN OUT_DIR WORK_DIR (tools/screens.sh runs it)
"""
import json
import os
import subprocess
import sys


class Drive:
    def __init__(self, binary, data_dir, *flags):
        self.p = subprocess.Popen([binary, "drive", "--scene", "2", "--data-dir", data_dir, *flags],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True)

    def __call__(self, op, **args):
        self.p.stdin.write(json.dumps({"op": op, **args}) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{op}: {answer}")
        return answer

    def level(self, number, **prefs):
        for key, value in {"current_Level_Index": number, "StartSpin": 1, **prefs}.items():
            self("set_pref", key=key, int=value)
        self("load_scene", index=2)
        self("advance", seconds=1.5)

    def settle(self):
        for _ in range(200):
            s = self("state")
            if not any(b["Active"] or b["Set"] for b in s["bottles"]):
                return s
            self("advance", seconds=0.1)
        return self("state")

    def decided(self):
        for _ in range(300):
            s = self("state")
            if s.get("dead_end") is not None:
                return s
            self("frames", n=2)
        return self("state")

    def pour(self, a, b):
        self("tap_bottle", index=a)
        self("advance", seconds=0.3)
        self("tap_bottle", index=b)
        self("advance", seconds=1.6)
        return self.settle()

    def quit(self):
        self("quit")
        self.p.wait()


def notice(binary, out, work, levels):
    # Five full bottles and one empty one that can never be sorted: pours are left, a win is not.
    d = Drive(binary, work + "/notice", "--levels", levels)
    d.level(5, Bonus_3=2)
    d.pour(0, 5)
    s = d.decided()
    if not s["dead_end"]:
        raise RuntimeError("the board is not a dead end")
    d("advance", seconds=0.5)
    d("screenshot", path=out + "/no-win-notice.png")
    d.quit()


def hint(binary, out, work):
    d = Drive(binary, work + "/hint")
    d.level(14)
    d("click", name="Hint")
    for _ in range(100):
        if d("state")["hint"]:
            break
        d("frames", n=2)
    d("advance", seconds=0.45)  # the hand halfway through its stroke
    d("screenshot", path=out + "/hint-hand.png")
    d.quit()


def daily(binary, out, work):
    d = Drive(binary, work + "/daily", "--date", "2026-12-30")
    d.level(12, Hints_Free=1000, Daily_Last_Won=20816, Daily_Streak=2, Daily_Won_Mask=3)
    d("click", name="Daily")
    for _ in range(300):
        if d("find", name="DailyLeave")["found"]:
            break
        d("frames", n=5)
    d("advance", seconds=1)
    for _ in range(200):
        s = d("state")
        if s["bottle_fulled"] >= s["Numberofbottles_FilledToWin"]:
            break
        h = d("state")["hint"]
        if not h:
            d("click", name="Hint")
        for _ in range(300):
            h = d("state")["hint"]
            if h:
                break
            d("frames", n=2)
        if not h:
            raise RuntimeError("no hint on the daily board: " + json.dumps(d("state")))
        d.pour(h["from"], h["to"])
    d("advance", seconds=3)
    d("screenshot", path=out + "/daily-panel.png")
    d.quit()


if __name__ == "__main__":
    binary, out, work = sys.argv[1:4]
    notice(binary, out, work, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "no_win_levels.json"))
    hint(binary, out, work)
    daily(binary, out, work)
