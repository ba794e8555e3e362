"""What a person reads on the screen: screenshots read by tesseract (tesseract-ocr).

Dialog text is small, so a picture is enlarged and turned grey before it is read, and read twice,
as a page of columns and as one block of lines: each reading misses what the other may catch
(a control with the keyboard focus wears a dotted frame that can hide its words from one)."""

import re
import subprocess
from dataclasses import dataclass
from difflib import SequenceMatcher

SCALE = 3


@dataclass
class Word:
    text: str
    x: int  # the word's box in the picture's own pixels
    y: int
    width: int
    height: int


def _enlarged(picture, crop=None):
    """The picture (or an area x, y, width, height of it), grey, without the long horizontal
    lines that frame a dialog's parts (a line running into a word makes letters of it), and
    enlarged, as PNG bytes."""
    options = ["-crop", "{2}x{3}+{0}+{1}".format(*crop), "+repage"] if crop else []
    without_lines = ["-colorspace", "Gray", "-negate",
                     "(", "+clone", "-morphology", "Open", "Rectangle:15x1", ")",
                     "-compose", "difference", "-composite", "-negate"]
    return subprocess.run(["convert", str(picture), *options, *without_lines,
                           "-resize", f"{SCALE * 100}%", "-normalize", "png:-"],
                          capture_output=True, check=True).stdout


def _tesseract(image, mode, output="txt"):
    arguments = ["tesseract", "stdin", "stdout", "--psm", str(mode)]
    if output == "tsv":
        arguments.append("tsv")
    return subprocess.run(arguments, input=image, capture_output=True,
                          check=True).stdout.decode(errors="replace")


def read(picture):
    """Everything written in a picture, as two readings one after the other."""
    image = _enlarged(picture)
    return _tesseract(image, 3) + "\n" + _tesseract(image, 6)


def read_block(picture):
    """Everything written in a picture, read once as one block of lines: quicker than read,
    for plain text in a window rather than a dialog's columns."""
    return _tesseract(_enlarged(picture), 6)


def read_block_in(picture, area):
    """What is written in an area (x, y, width, height) of a picture, read as one block of lines:
    quicker than reading the whole picture."""
    return _tesseract(_enlarged(picture, area), 6)


def read_line(picture, area):
    """One line of text in an area (x, y, width, height) of a picture."""
    return _tesseract(_enlarged(picture, area), 7).strip()


def words(picture):
    """The words of a picture with their places, read as one block of lines."""
    found = []
    for line in _tesseract(_enlarged(picture), 6, "tsv").splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) == 12 and fields[11].strip():
            x, y, width, height = (int(value) // SCALE for value in fields[6:10])
            found.append(Word(fields[11].strip(), x, y, width, height))
    return found


def find_words(picture, phrase):
    """The first words of the picture that read as the phrase, in order, or None."""
    wanted = phrase.split()
    found = words(picture)
    for start in range(len(found) - len(wanted) + 1):
        if all(found[start + i].text == wanted[i] for i in range(len(wanted))):
            return found[start:start + len(wanted)]
    return None


def plain_words(text):
    """The words of a text, in lower case and without punctuation, for comparing readings."""
    return re.findall(r"[a-z0-9]+", text.lower())


def share_read(expected, reading):
    """Which share of the expected text's words a reading has, in the same order: a reading
    misses a letter here and there, but a different text shares few words in order."""
    wanted = plain_words(expected)
    matcher = SequenceMatcher(None, wanted, plain_words(reading), autojunk=False)
    return sum(block.size for block in matcher.get_matching_blocks()) / max(len(wanted), 1)
