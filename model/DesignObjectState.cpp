#include "model/DesignObjectState.h"

#include "model/CAreaObject.h"
#include "model/CTextObject.h"

DesignObjectState DesignObjectState::Capture(const CDesignObject& object)
{
    DesignObjectState state;
    state.name = object.GetName();
    state.rect = object.GetRect();
    if (const auto* text = dynamic_cast<const CTextObject*>(&object)) {
        state.kind = Kind::Text;
        state.text = text->GetText();
        state.font = text->GetStyle().m_font.Description();
        state.textColor = text->GetStyle().m_textColor;
        state.look = text->GetStyle().m_look;
    } else if (const auto* area = dynamic_cast<const CAreaObject*>(&object)) {
        state.kind = Kind::Area;
        state.linkKind = area->GetKind();
        state.address = area->GetAddress();
        state.target = area->GetTarget();
        state.linkText = area->GetLinkText();
    }
    return state;
}

std::unique_ptr<CDesignObject> DesignObjectState::Create(bool keepName) const
{
    std::unique_ptr<CDesignObject> object;
    if (kind == Kind::Text)
        object = std::make_unique<CTextObject>(nullptr);
    else
        object = std::make_unique<CAreaObject>(nullptr);
    ApplyTo(*object);
    if (keepName)
        object->SetName(name);
    return object;
}

void DesignObjectState::ApplyTo(CDesignObject& object) const
{
    object.SetRect(rect);
    if (auto* text = dynamic_cast<CTextObject*>(&object)) {
        text->SetText(this->text);
        CTextStyle style = text->GetStyle();
        style.m_textColor = textColor;
        style.m_look = look;
        style.m_font.Recreate(font);
        text->SetStyle(style);
    } else if (auto* area = dynamic_cast<CAreaObject*>(&object)) {
        area->SetKind(linkKind);
        area->SetAddress(address);
        area->SetTarget(target);
        area->SetLinkText(linkText);
    }
}
