#pragma once
// Places a link where a sentence keeps room for it. The forms were designed for the
// Windows font; with the font actually drawn the words end elsewhere, so a link is
// placed after the text as it is measured, at its designed height.
//
// Call once the controls show their final fonts (the page is in the window).

#include <QLabel>

namespace Quendo::KuvoOnlineCheck::GUI::Frame::TextFlow {

// Into the run of blanks in label's text: one blank after the words before it.
void placeInGap(const QLabel& label, QLabel& link);
// Directly after previous's text, then follower directly after link.
void placeAfter(const QLabel& previous, QLabel& link, QLabel& follower);

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::TextFlow
