/*
 * Keeps one line of UTF-8 text with a caret and an anchor, both byte offsets kept on character
 * starts, and edits it from typed characters and key presses. Each change to the text goes through
 * Changed, which repaints and fires OnChange, while caret moves only repaint. Paint lays the text
 * out with TTextLayout and scrolls it so the caret stays inside. It then draws the selection
 * pieces and a one-pixel caret, and only while focused.
 */
#include "platform/forms/Edit.h"

#include <algorithm>

#include "platform/graphics/TextLayout.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {
namespace {
// A byte of the form 10xxxxxx continues a UTF-8 sequence; e.g. 0xA9 & 0xC0 is 0x80.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharCount(const std::string& s)
{
    // Only lead and single bytes are counted, so a two-byte sequence such as C3 A9 counts as one
    // character.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}
}  // namespace

TEdit::TEdit(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
    SetCursor(crIBeam);
}

void TEdit::SetText(const std::string& value)
{
    if (value == FText)
        return;
    FText = value;
    // A new text leaves the caret after its last byte, with nothing selected.
    FCaret = FAnchor = FText.size();
    Changed();
}

int TEdit::SelStart() const { return static_cast<int>(std::min(FCaret, FAnchor)); }

int TEdit::SelLength() const { return static_cast<int>(std::max(FCaret, FAnchor) - std::min(FCaret, FAnchor)); }

size_t TEdit::Boundary(int value) const
{
    // Clamps to 0..size, then backs off continuation bytes onto a character's first byte; e.g. 1
    // inside C3 A9 becomes 0.
    size_t pos = static_cast<size_t>(std::clamp(value, 0, static_cast<int>(FText.size())));
    while (pos > 0 && pos < FText.size() && IsContinuation(FText[pos]))
        --pos;
    return pos;
}

void TEdit::SetSelStart(int value)
{
    FCaret = FAnchor = Boundary(value);
    Invalidate();
}

void TEdit::SetSelLength(int value)
{
    // The selection restarts at its lower end, so the length runs forward from SelStart whichever
    // end the caret was at.
    FAnchor = std::min(FCaret, FAnchor);
    FCaret = Boundary(static_cast<int>(FAnchor) + std::max(value, 0));
    Invalidate();
}

void TEdit::Changed()
{
    Invalidate();
    FOnChange(this);
}

size_t TEdit::PrevChar(size_t pos) const
{
    if (pos == 0)
        return 0;
    --pos;
    while (pos > 0 && IsContinuation(FText[pos]))
        --pos;
    return pos;
}

void TEdit::MoveCaret(size_t pos, TShiftState shift)
{
    FCaret = pos;
    if (!(shift & ssShift))
        FAnchor = FCaret;
    Invalidate();
}

bool TEdit::DeleteSelection()
{
    if (FCaret == FAnchor)
        return false;
    const size_t from = std::min(FCaret, FAnchor);
    FText.erase(from, std::max(FCaret, FAnchor) - from);
    FCaret = FAnchor = from;
    return true;
}

void TEdit::WMChar(const std::string& ch)
{
    std::string typed = ch;
    if (typed.size() == 1) {
        char key = typed[0];
        // Single-byte input goes through KeyPress first; the key as it stands afterwards is what
        // gets stored.
        KeyPress(key);
        // Control characters type nothing; Backspace is handled as a key.
        if (static_cast<unsigned char>(key) < 32 || key == 127)
            return;
        typed[0] = key;
    }
    // Selected characters are replaced by the typing, so they don't count against MaxLength: with
    // MaxLength 5, five characters and two selected, 5 - 2 = 3 < 5 lets the text in.
    const size_t selected = CharCount(FText.substr(std::min(FCaret, FAnchor), static_cast<size_t>(SelLength())));
    if (typed.empty() || (FMaxLength > 0 && CharCount(FText) - selected >= static_cast<size_t>(FMaxLength)))
        return;
    DeleteSelection();
    FText.insert(FCaret, typed);
    FCaret += typed.size();
    FAnchor = FCaret;
    Changed();
}

void TEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    // The base handler runs first; the edit keys then act on the key as it stands.
    TCustomControl::KeyDown(key, shift);
    switch (key) {
    case VK_BACK:
        if (DeleteSelection()) {
            Changed();
        } else if (FCaret > 0) {
            size_t from = PrevChar(FCaret);
            FText.erase(from, FCaret - from);
            FCaret = FAnchor = from;
            Changed();
        }
        break;
    case VK_DELETE:
        if (DeleteSelection()) {
            Changed();
        } else if (FCaret < FText.size()) {
            // Delete takes the whole character at the caret, its lead byte and each continuation
            // byte after it; the caret stays put.
            size_t to = FCaret + 1;
            while (to < FText.size() && IsContinuation(FText[to]))
                ++to;
            FText.erase(FCaret, to - FCaret);
            Changed();
        }
        break;
    // The arrows go where the text shows, which in right-to-left text is
    // the other way through it.
    case VK_LEFT: MoveCaret(TTextLayout(*Font(), FText).StepLeft(FCaret), shift); break;
    case VK_RIGHT: MoveCaret(TTextLayout(*Font(), FText).StepRight(FCaret), shift); break;
    // Home and End go to byte 0 and past the last byte, the logical ends rather than where the
    // text shows.
    case VK_HOME: MoveCaret(0, shift); break;
    case VK_END: MoveCaret(FText.size(), shift); break;
    default: break;
    }
}

void TEdit::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // Sunken border.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnShadow);
    c->FillRect({0, 0, r.Right, 1});
    c->FillRect({0, 0, 1, r.Bottom});
    c->Brush()->SetColor(clBtnHighlight);
    c->FillRect({0, r.Bottom - 1, r.Right, r.Bottom});
    c->FillRect({r.Right - 1, 0, r.Right, r.Bottom});
    // "Wg" gives a height with both ascent and descent; the text is centred vertically but at
    // least one pixel down.
    int h = c->TextHeight("Wg");
    int y = std::max((r.Height() - h) / 2, 1);
    const TTextLayout layout(*c->Font(), FText);
    // Scroll so the caret stays in view.
    int caretX = layout.CaretX(FCaret);
    // The text scrolls by how far the caret passes the width less 6: width 100 and caretX 120 give
    // shiftX 26, so the caret draws at 3 + 120 - 26 = 97.
    int shiftX = std::max(0, caretX - (r.Width() - 6));
    const int textX = 3 - shiftX;
    c->Brush()->SetStyle(bsClear);
    // Text and selection are clipped two pixels in from each edge, leaving the border untouched.
    TRect inner{2, 2, r.Right - 2, r.Bottom - 2};
    c->TextRect(inner, textX, y, layout);
    // Without focus neither selection nor caret shows.
    if (!Focused())
        return;
    // A selection in mixed text may show in pieces: each is filled and its
    // glyphs drawn again in the selection's colours.
    if (FCaret != FAnchor) {
        // The font colour is put back after the selection so the caret, drawn in it, keeps the
        // text's colour.
        const TColor ink = c->Font()->Color();
        c->Font()->SetColor(clHighlightText);
        for (const auto& [left, right] : layout.Spans(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor))) {
            // Spans are relative to the text's start, so each is shifted by textX and cut to the
            // inner area.
            TRect band = TRect{textX + left, y, textX + right, y + h}.Intersect(inner);
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(clHighlight);
            c->FillRect(band);
            c->Brush()->SetStyle(bsClear);
            // The whole layout is drawn again but clipped to the band, so only the glyphs inside
            // it take the highlight colour.
            c->TextRect(band, textX, y, layout);
        }
        c->Font()->SetColor(ink);
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(c->Font()->Color());
    // The caret is a one-pixel column at its layout position, clipped to the inner area.
    c->FillRect(TRect{3 + caretX - shiftX, y, 4 + caretX - shiftX, y + h}.Intersect(inner));
}

}  // namespace nuv
