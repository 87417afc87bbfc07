#include "platform/EditField.h"

#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/fltk/NativeWindow.h"

namespace platform {
namespace {

constexpr Fl_Font kFieldFont = FL_FREE_FONT;
constexpr int kCaretRoom = 4;  // FLTK scrolls a text that leaves less

// FLTK keeps the address of a font's name, so the name is taken back before it goes.
class FontRegistration {
public:
    explicit FontRegistration(std::string_view family) : m_name(" " + std::string(family)) {
        Fl::set_font(kFieldFont, m_name.c_str());  // the space means "neither bold nor italic"
    }
    ~FontRegistration() {
        if (Fl::get_font(kFieldFont) == m_name.c_str()) {
            Fl::set_font(kFieldFont, FL_HELVETICA);
        }
    }
    FontRegistration(const FontRegistration&) = delete;
    FontRegistration& operator=(const FontRegistration&) = delete;

private:
    std::string m_name;
};

Fl_Color ToFltk(Rgb color) {
    return fl_rgb_color(color.red, color.green, color.blue);
}

class Input final : public Fl_Input {
public:
    Input(int width, int height, std::function<void(EditEnd)> onEnd)
        : Fl_Input(0, 0, width, height), m_onEnd(std::move(onEnd)) {}

    // Drops what was typed or pasted last, in whole characters, until the text fits.
    void CutTo(size_t maxBytes) {
        const int excess = size() - static_cast<int>(std::min<size_t>(maxBytes, size()));
        if (excess > 0) {
            const int end = position() >= excess ? position() : size();
            cut(static_cast<int>(fl_utf8back(value() + end - excess, value(), value() + size()) - value()),
                end);
        }
    }

private:
    int handle(int event) override {
        if (event == FL_KEYDOWN && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
            m_onEnd(EditEnd::ReturnKey);
            return true;
        }
        if (event == FL_UNFOCUS) {
            m_onEnd(EditEnd::FocusLost);
        }
        // Dragging the selection out would run an event loop in here, in which the field could be destroyed.
        const int dragsText = Fl::dnd_text_ops();
        Fl::dnd_text_ops(false);
        const int handled = Fl_Input::handle(event);
        Fl::dnd_text_ops(dragsText);
        return handled || event == FL_KEYDOWN || event == FL_KEYUP;  // no key gets past the field
    }

    std::function<void(EditEnd)> m_onEnd;
};

class NativeEditField final : public NativeWindow {
public:
    NativeEditField(WindowHandle parent, const Rect& area, const EditFieldStyle& style, std::string& text,
                    std::function<void(EditEnd)> onEnd)
        : NativeWindow(parent, area),
          m_font(style.fontFamily),
          m_input(area.width, area.height, [this](EditEnd end) { Post([this, end] { Finish(end); }); }),
          m_align(style.align),
          m_nMaxBytes(style.maxBytes),
          m_text(text),
          m_onEnd(std::move(onEnd)) {
        add(m_input);
        color(ToFltk(style.backColor));
        m_input.box(FL_FLAT_BOX);
        m_input.color(color(), ToFltk(style.textColor));
        m_input.textcolor(ToFltk(style.textColor));
        m_input.cursor_color(ToFltk(style.textColor));
        m_input.textfont(kFieldFont);
        m_input.textsize(style.fontHeight);
        m_input.when(FL_WHEN_CHANGED);
        m_input.callback([](Fl_Widget*, void* self) { static_cast<NativeEditField*>(self)->OnChange(); },
                         this);
    }

    ~NativeEditField() override {
        cursor(FL_CURSOR_DEFAULT);  // FLTK has changed the top-level window's for the input
        remove(m_input);
        Retire();
    }

    void Start(std::string_view text) {
        m_input.value(std::string(text).c_str());
        OnChange();

        const ::Cursor beam = XCreateFontCursor(fl_display, XC_xterm);
        XDefineCursor(fl_display, fl_xid(this), beam);
        XFreeCursor(fl_display, beam);

        TakeKeyboard(*this);
        m_input.take_focus();
        m_input.position(m_input.size(), 0);
    }

private:
    int handle(int event) override {
        // A click beside a centred text is still a click in the field.
        return Fl_Window::handle(event) || event == FL_PUSH;
    }

    void OnChange() {
        m_input.CutTo(m_nMaxBytes);
        m_text = m_input.value();
        Align();
    }

    // An Fl_Input knows only left alignment, so it is moved instead.
    void Align() {
        fl_font(m_input.textfont(), m_input.textsize());
        const int spare =
            std::max(0, w() - static_cast<int>(std::ceil(fl_width(m_input.value()))) - kCaretRoom);
        const int indent = m_align == TextAlign::Left ? 0 : m_align == TextAlign::Center ? spare / 2 : spare;
        m_input.resize(indent, 0, w() - indent, h());
        redraw();
    }

    void Finish(EditEnd end) {
        // The server moves the focus out and in again when the field takes the keyboard.
        const bool focusIsBack = end == EditEnd::FocusLost && Fl::focus() == &m_input;
        if (m_onEnd && !focusIsBack) {
            std::exchange(m_onEnd, nullptr)(end);
        }
    }

    FontRegistration m_font;
    Input m_input;
    TextAlign m_align;
    size_t m_nMaxBytes;
    std::string& m_text;
    std::function<void(EditEnd)> m_onEnd;
};

}  // namespace

std::unique_ptr<EditField> EditField::Create(WindowHandle parent, const Rect& area, std::string_view text,
                                             const EditFieldStyle& style,
                                             std::function<void(EditEnd)> onEnd) {
    if (!parent) {
        return nullptr;
    }
    std::unique_ptr<EditField> field(new EditField);
    auto* native = new NativeEditField(parent, area, style, field->m_text, std::move(onEnd));
    field->Adopt(native);
    native->Start(text);
    return field;
}

}  // namespace platform
