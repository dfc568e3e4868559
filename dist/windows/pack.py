"""pack.py: packs the Windows files the same bytes every time they are packed from the same files: a zip, or a folder of copies for NSIS.

    python3 pack.py zip OUT.zip FOLDER EPOCH FILE...   the files in FOLDER/ inside OUT.zip
    python3 pack.py stage DIR EPOCH FILE...            the files copied into DIR

Every file is dated EPOCH (SOURCE_DATE_EPOCH, seconds since 1970, in UTC)
whenever, wherever and by whom it is packed: a zip's entries come in name
order, with fixed permissions and no owner; the staged copies carry that
time, which NSIS keeps for each file it installs.
"""
import os
import shutil
import stat
import sys
import time
import zipfile

# The earliest time a zip entry can carry (MS-DOS dates start in 1980).
EARLIEST_ZIP_TIME = (1980, 1, 1, 0, 0, 0)


def zip_entry(name, epoch, executable=False, folder=False):
    """An entry dated epoch in UTC, made on Unix, with fixed permissions."""
    info = zipfile.ZipInfo(name, max(EARLIEST_ZIP_TIME, time.gmtime(epoch)[:6]))
    info.create_system = 3
    mode = 0o755 if executable or folder else 0o644
    info.external_attr = ((stat.S_IFDIR if folder else stat.S_IFREG) | mode) << 16
    if folder:
        info.external_attr |= 0x10  # MS-DOS's directory attribute
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def make_zip(out, folder, epoch, files):
    by_name = sorted(files, key=os.path.basename)
    with zipfile.ZipFile(out + ".part", "w") as archive:
        archive.writestr(zip_entry(folder + "/", epoch, folder=True), b"")
        for path in by_name:
            with open(path, "rb") as source:
                data = source.read()
            entry = zip_entry(folder + "/" + os.path.basename(path), epoch, executable=path.endswith(".exe"))
            archive.writestr(entry, data, compresslevel=9)
    os.replace(out + ".part", out)


def stage(folder, epoch, files):
    os.makedirs(folder, exist_ok=True)
    for path in files:
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copyfile(path, copy)
        os.utime(copy, (epoch, epoch))


def main(argv):
    if len(argv) >= 5 and argv[1] == "zip" and argv[4].isdigit():
        make_zip(argv[2], argv[3], int(argv[4]), argv[5:])
    elif len(argv) >= 4 and argv[1] == "stage" and argv[3].isdigit():
        stage(argv[2], int(argv[3]), argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
