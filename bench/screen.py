"""The X screen's top rows, read through Xlib: quick enough to read every few milliseconds."""
import ctypes
import sys


class Screen:
    def __init__(self, rows=512):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDisplayWidth.argtypes = self.x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("no X display")
        self.root = self.x.XDefaultRootWindow(self.display)
        self.width = self.x.XDisplayWidth(self.display, 0)
        # The windows measured stand at the screen's top: its top rows only, quicker to read.
        self.height = min(self.x.XDisplayHeight(self.display, 0), rows)

    def rows(self):
        """The pixels, 4 bytes each (blue, green, red, pad), and the bytes per row."""
        image = self.x.XGetImage(self.display, self.root, 0, 0, self.width, self.height, 0xffffffff, 2)  # ZPixmap
        if not image:
            return b"", 0
        # XImage: width, height, xoffset, format, data (a pointer), ...; bytes_per_line after 7 ints.
        fields = ctypes.cast(image, ctypes.POINTER(ctypes.c_int))
        data = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[2]
        bytes_per_line = fields[11]
        pixels = ctypes.string_at(data, bytes_per_line * self.height)
        self.x.XDestroyImage(ctypes.c_void_p(image))
        return pixels, bytes_per_line

    def shows_pair(self, rgb):
        """Two pixels side by side of exactly this colour, as the inside of a letter's stroke."""
        pixels, _ = self.rows()
        colour = bytes(reversed(rgb))
        at = pixels.find(colour)
        while at >= 0:
            if at % 4 == 0 and pixels[at + 4:at + 7] == colour:
                return True
            at = pixels.find(colour, at + 1)
        return False

    def shows_band(self, rgb, width):
        """A row holding width pixels side by side of exactly this colour."""
        pixels, bytes_per_line = self.rows()
        blue, green, red = (bytes([channel]) * width for channel in reversed(rgb))
        for start in range(0, len(pixels), bytes_per_line or 1):
            line = pixels[start:start + bytes_per_line]
            at = line[0::4].find(blue)
            while at >= 0:
                if line[1::4][at:at + width] == green and line[2::4][at:at + width] == red:
                    return True
                at = line[0::4].find(blue, at + 1)
        return False
