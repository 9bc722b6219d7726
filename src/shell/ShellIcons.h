#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the program, drawn when they are first asked for: the
// command icons of the toolbar (42 x 41) and of the menu (18 x 16), the two
// states of the stop button, the frames of the emblem and the program icon.
class CShellIcons {
public:
    static constexpr int kEmblemFrames = 10;

    static QSize ToolbarSize() { return {42, 41}; }
    static QSize MenuSize() { return {18, 16}; }

    // The icon of a command, in both sizes; a null icon for a command
    // without a picture.
    static QIcon CommandIcon(int commandId);
    // One picture of a command at a size.
    static QPixmap CommandPixmap(int commandId, const QSize& size);
    // The stop button at rest and pressed.
    static QIcon StopIcon(bool pressed);
    // Frame i (0 to 9) of the emblem, 32 x 32.
    static QPixmap EmblemFrame(int frame);
    static QIcon AppIcon();
};
