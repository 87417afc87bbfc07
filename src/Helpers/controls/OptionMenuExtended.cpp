#include "Helpers/controls/OptionMenuExtended.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

float COptionMenuExtended::ConvertParamToValue(float param) const {
    return COptionMenu::ConvertParamToValue(param) + 0.5f;
}

void COptionMenuExtended::CopyEntryTexts(const char* const* list) {
    m_copiedTexts.clear();
    for (long i = 0; list != nullptr && i < getNbEntries() && list[i] != nullptr; ++i) {
        m_copiedTexts.emplace_back(list[i]);
    }
}

void COptionMenuExtended::drawOGL() {
    VXUI::CBitmap* bitmap = m_bPopupOpen && m_pPressedBitmap != nullptr ? m_pPressedBitmap : background;
    if (bitmap != nullptr) {
        bitmap->drawOGL(size.left, size.top);
    } else {
        VXUI::glFillRect(size, backColor);
    }
    drawText(currentLabel());
}
