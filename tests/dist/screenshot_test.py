"""screenshot_test.py: the metainfo's screenshots are pictures this repository holds, as large as it says and as software centres want, each with a caption.

    python3 screenshot_test.py METAINFO SOURCE_DIR HOMEPAGE

An image at HOMEPAGE/<path> is SOURCE_DIR/<path>. Sizes are read back with
ImageMagick.
"""
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

METAINFO, SOURCE_DIR, HOMEPAGE = sys.argv[1:4]
# AppStream asks for screenshots no narrower than this.
MINIMUM_WIDTH = 620


def screenshots():
    return ElementTree.parse(METAINFO).getroot().findall("screenshots/screenshot")


def picture_size(path):
    text = subprocess.run(["identify", "-format", "%m %w %h", path], check=True, capture_output=True, text=True).stdout
    kind, width, height = text.split()
    return kind, int(width), int(height)


class Screenshots(unittest.TestCase):
    def test_each_image_is_a_png_in_the_repository_of_the_size_it_declares(self):
        images = [image for screenshot in screenshots() for image in screenshot.findall("image")]
        self.assertTrue(images)
        for image in images:
            with self.subTest(image.text):
                self.assertTrue(image.text.startswith(HOMEPAGE + "/"))
                path = os.path.join(SOURCE_DIR, image.text[len(HOMEPAGE) + 1:])
                self.assertTrue(os.path.isfile(path), path)
                kind, width, height = picture_size(path)
                self.assertEqual(kind, "PNG")
                self.assertEqual((width, height), (int(image.get("width")), int(image.get("height"))))
                self.assertGreaterEqual(width, MINIMUM_WIDTH)

    def test_each_screenshot_has_a_caption(self):
        for screenshot in screenshots():
            caption = screenshot.find("caption")
            self.assertTrue(caption is not None and caption.text.strip())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
