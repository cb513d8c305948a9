// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DesignObjectState.h"

#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CPictureObject.h"
#include "model/CShapeObject.h"
#include "model/CTextObject.h"

// Turns a design object into a plain value and back. Capture finds the object's type by casting
// and fills the fields that type uses, leaving the rest at their defaults. Create builds an empty
// object of the stored kind and passes it to ApplyTo, which also restores existing objects.
// ApplyTo goes by the type of the object it is given, not by the stored kind, so the two must
// match.
DesignObjectState DesignObjectState::Capture(const CDesignObject& object)
{
    DesignObjectState state;
    state.name = object.GetName();
    state.rect = object.GetRect();
    // Buttons are tested before text objects, so an object that passes both casts is recorded as a
    // button.
    if (const auto* button = dynamic_cast<const CButtonObject*>(&object)) {
        state.kind = Kind::Button;
        state.text = button->GetText();
        state.font = button->GetStyle().m_font.Description();
        state.textColor = button->GetStyle().m_textColor;
        state.look = button->GetLook();
        state.linkKind = button->GetKind();
        state.address = button->GetAddress();
        state.target = button->GetTarget();
    } else if (const auto* text = dynamic_cast<const CTextObject*>(&object)) {
        state.kind = Kind::Text;
        state.text = text->GetText();
        state.font = text->GetStyle().m_font.Description();
        state.textColor = text->GetStyle().m_textColor;
        state.textLook = text->GetStyle().m_look;
    } else if (const auto* picture = dynamic_cast<const CPictureObject*>(&object)) {
        state.kind = Kind::Picture;
        state.pictureData = picture->GetData();
        state.pictureFileName = picture->GetFileName();
    } else if (const auto* shape = dynamic_cast<const CShapeObject*>(&object)) {
        state.kind = Kind::Shape;
        state.shape = shape->GetLook();
    } else if (const auto* area = dynamic_cast<const CAreaObject*>(&object)) {
        state.kind = Kind::Area;
        state.linkKind = area->GetKind();
        state.address = area->GetAddress();
        state.target = area->GetTarget();
        state.linkText = area->GetLinkText();
        state.areaShape = area->GetShape();
        state.points = area->GetPoints();
    }
    // An object that matches none of the casts leaves as an area with only its name and rectangle
    // filled in.
    return state;
}

// With neither a listener nor a document passed to the constructors, a new text or shape object is
// not announced and uses up no number. Its name stays empty unless keepName is set, and AddObject
// then numbers it.
std::unique_ptr<CDesignObject> DesignObjectState::Create(bool keepName) const
{
    std::unique_ptr<CDesignObject> object;
    if (kind == Kind::Button)
        object = std::make_unique<CButtonObject>(nullptr);
    else if (kind == Kind::Text)
        object = std::make_unique<CTextObject>(nullptr);
    else if (kind == Kind::Shape)
        object = std::make_unique<CShapeObject>(nullptr);
    else if (kind == Kind::Picture)
        object = std::make_unique<CPictureObject>(nullptr);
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
    if (auto* button = dynamic_cast<CButtonObject*>(&object)) {
        button->SetLook(look);
        button->SetKind(linkKind);
        button->SetAddress(address);
        button->SetTarget(target);
    }
    // A separate test, not an else: a button that is also a text object gets its label, font and
    // text colour here, after its link and look.
    if (auto* text = dynamic_cast<CTextObject*>(&object)) {
        text->SetText(this->text);
        // Starts from the object's current style because the state has no fields for the
        // background fill and its colour, which therefore stay as they are.
        CTextStyle style = text->GetStyle();
        style.m_textColor = textColor;
        style.m_look = textLook;
        style.m_font.Recreate(font);
        text->SetStyle(style);
    } else if (auto* picture = dynamic_cast<CPictureObject*>(&object)) {
        // Only bytes the loader accepted ever become a state, so the picture takes them again; the
        // same bytes are not decoded twice.
        if (picture->GetData() != pictureData || picture->GetFileName() != pictureFileName)
            (void)picture->SetPicture(pictureData, pictureFileName);
    } else if (auto* shape = dynamic_cast<CShapeObject*>(&object)) {
        shape->SetLook(this->shape);
    } else if (auto* area = dynamic_cast<CAreaObject*>(&object)) {
        area->SetKind(linkKind);
        area->SetAddress(address);
        area->SetTarget(target);
        area->SetLinkText(linkText);
        // A copy moved on has its rectangle moved only: the points follow it.
        area->SetShape(areaShape, points);
        // The first SetRect ran before the points were replaced; repeating it makes the state's
        // rectangle the final one.
        area->SetRect(rect);
    }
}
