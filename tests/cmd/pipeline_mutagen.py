"""Prints what mutagen reads from the ID3v2 tag of a file (an MP3 file, a tag
data file, or the "ID3 " chunk of an AIFF file), one line per item,
so that the tagwrcmd tests can compare it with what they asked for.

    version=2.3.0
    TIT2 enc=0 text=A title
    APIC mime=image/png type=3 size=67
    ...

Frames are listed in the order of their keys; texts are printed as UTF-8 with
line breaks shown as \\n and \\r. Without an ID3v2 tag the only line is
"no tag". The ID3v1 block is not read.
"""

import sys

from mutagen.aiff import AIFF
from mutagen.id3 import ID3, ID3NoHeaderError


def show(value):
    return str(value).replace("\r", "\\r").replace("\n", "\\n")


def describe(frame):
    name = frame.FrameID
    parts = [name]
    if hasattr(frame, "encoding"):
        parts.append("enc=%d" % int(frame.encoding))
    if name == "APIC":
        parts.append("mime=%s type=%d size=%d" % (frame.mime, int(frame.type), len(frame.data)))
    elif name == "COMM":
        parts.append("desc=%s lang=%s text=%s" % (show(frame.desc), frame.lang,
                                                  show("/".join(frame.text))))
    elif name == "USLT":
        parts.append("desc=%s lang=%s text=%s" % (show(frame.desc), frame.lang, show(frame.text)))
    elif name == "UFID":
        parts.append("owner=%s data=%s" % (show(frame.owner), frame.data.decode("latin-1")))
    elif name == "POPM":
        parts.append("email=%s rating=%d" % (show(frame.email), frame.rating))
    elif name == "TXXX":
        parts.append("desc=%s text=%s" % (show(frame.desc), show("/".join(frame.text))))
    elif name == "WXXX":
        parts.append("desc=%s url=%s" % (show(frame.desc), show(frame.url)))
    elif hasattr(frame, "url"):
        parts.append("url=%s" % show(frame.url))
    elif name == "PCST":
        parts.append("value=%d" % frame.value)
    elif hasattr(frame, "text"):
        parts.append("text=%s" % show("/".join(str(t) for t in frame.text)))
    else:
        parts.append("bytes=%d" % len(frame.data if hasattr(frame, "data") else b""))
    return " ".join(parts)


def main(path):
    with open(path, "rb") as f:
        aiff = f.read(4) == b"FORM"
    try:
        tags = AIFF(path).tags if aiff else ID3(path, translate=False, load_v1=False)
    except ID3NoHeaderError:
        tags = None
    if tags is None:
        print("no tag")
        return
    print("version=%d.%d.%d" % tags.version)
    for key in sorted(tags.keys()):
        print(describe(tags[key]))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "")
