"""The peasants' cloth in the player's captured frames.

A cloth is told by its channels' proportions, which light and shade keep:
the blue tunic, the purple dress and the yellow smock.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes"))
from png_pixels import read_rgba  # noqa: E402


def cloth_of(r, g, b):
    if max(r, g, b) < 60:
        return None
    if r < 0.4 * b and g < 0.6 * b:
        return "GamePeasantTunic"
    if g < 0.5 * r and g < 0.5 * b and r > 0.4 * b:
        return "GamePeasantDress"
    if b < 0.3 * r and b < 0.3 * g:
        return "GamePeasantSmock"
    return None


class CapturedFrames:
    """The frames of a capture folder ("frame-NNNNN.png"), each read once."""

    def __init__(self, folder):
        self.folder = folder
        self.frames = {}

    def shows_cloth(self, frame, x, y, cloth):
        """Whether the cloth shows within 3 pixels of (x, y), rows from the top."""
        if frame not in self.frames:
            self.frames[frame] = read_rgba("%s/frame-%05d.png" % (self.folder, int(frame)))
        width, height, rows = self.frames[frame]
        near = [(x + dx, y + dy) for dx in range(-3, 4) for dy in range(-3, 4)]
        return any(cloth_of(*rows[py][4 * px:4 * px + 3]) == cloth
                   for px, py in near if 0 <= px < width and 0 <= py < height)
