"""orca_logged.py: starts Orca with its debug log written line by line, so that what it speaks can be read while it runs.

    /usr/bin/python3 orca_logged.py LOG [orca options...]

`orca --debug-file LOG` buffers its log, so the newest phrases (often the
last one) reach the file only later; this sets the same debug level with a
line-buffered file and then runs Orca as usual.
"""
import runpy
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
