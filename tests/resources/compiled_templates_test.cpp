// compiled_templates_test.cpp: test_dialogs.rc as llvm-rc compiles it: a font, shorthand statements, a numbered dialog and a nested menu.
//
// The hand-built records of resource_reader_test.cpp say what the reader
// does with each layout; this says that the resource compiler writes those
// layouts, for statements velmora.rc does not use.
#include "resource_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

win16::ResourceImage CompiledImage()
{
    const auto Image = win16::ResourceImage::Parse(win16::ProgramResources());
    EXPECT_TRUE(Image) << "the embedded image of test_dialogs.rc does not parse";
    return Image.value_or(win16::ResourceImage{});
}

TEST(CompiledTemplates, FontClassAndShorthandStatements)
{
    const auto Image = CompiledImage();
    const auto Dialog = win16::ParseDialogTemplate(Image.Find(win16::RES_TYPE_DIALOG, "Fonted"));
    ASSERT_TRUE(Dialog);
    EXPECT_EQ(Dialog->Style, 0x80C00040u); /* WS_POPUP | WS_CAPTION | DS_SETFONT */
    EXPECT_TRUE(Dialog->HasFont);
    EXPECT_EQ(Dialog->PointSize, 8);
    EXPECT_EQ(Dialog->FontName, "Helv");
    EXPECT_EQ(Dialog->Class.Name, "FontedClass");
    EXPECT_EQ(Dialog->Title, "Fonted");
    ASSERT_EQ(Dialog->Items.size(), 3u);

    /* EDITTEXT adds a border and a tab stop; PUSHBUTTON a tab stop. */
    const auto &Edit = Dialog->Items[0];
    EXPECT_TRUE(Edit.Class.IsOrdinal);
    EXPECT_EQ(Edit.Class.Ordinal, win16::CLASS_EDIT);
    EXPECT_EQ(Edit.Id, 301);
    EXPECT_EQ(Edit.Style, 0x50810000u);
    const auto &Go = Dialog->Items[1];
    EXPECT_EQ(Go.Class.Ordinal, win16::CLASS_BUTTON);
    EXPECT_EQ(Go.Id, 1);
    EXPECT_EQ(Go.Text.Name, "Go");
    EXPECT_EQ(Go.Style, 0x50010000u);
    /* A class of the program's own stays a name; CONTROL adds WS_VISIBLE. */
    const auto &Custom = Dialog->Items[2];
    EXPECT_FALSE(Custom.Class.IsOrdinal);
    EXPECT_EQ(Custom.Class.Name, "MyClass");
    EXPECT_EQ(Custom.Style, 0x50000000u);
    EXPECT_EQ(Custom.X, 1);
    EXPECT_EQ(Custom.Cy, 4);
}

TEST(CompiledTemplates, ANumberedDialogIsFoundByHashNumber)
{
    const auto Image = CompiledImage();
    const auto Dialog = win16::ParseDialogTemplate(Image.Find(win16::RES_TYPE_DIALOG, "#123"));
    ASSERT_TRUE(Dialog);
    EXPECT_EQ(Dialog->X, -5);
    EXPECT_EQ(Dialog->Y, -6);
    EXPECT_EQ(Dialog->Style, 0x80000000u);
    EXPECT_TRUE(Dialog->Title.empty());
    EXPECT_TRUE(Dialog->Items.empty());
}

TEST(CompiledTemplates, NestedMenuWithSeparatorAndStates)
{
    const auto Image = CompiledImage();
    const auto Menu = win16::ParseMenuTemplate(Image.Find(win16::RES_TYPE_MENU, "nested"));
    ASSERT_TRUE(Menu);
    ASSERT_EQ(Menu->size(), 1u);
    const auto &File = (*Menu)[0];
    ASSERT_EQ(File.Children.size(), 4u);
    EXPECT_EQ(File.Children[0].Id, 201);
    EXPECT_EQ(File.Children[1].Flags, win16::MENU_FLAG_SEPARATOR);
    const auto &Recent = File.Children[2];
    EXPECT_EQ(Recent.Flags, win16::MENU_FLAG_POPUP);
    ASSERT_EQ(Recent.Children.size(), 2u);
    EXPECT_EQ(Recent.Children[0].Flags, win16::MENU_FLAG_GRAYED);
    EXPECT_EQ(Recent.Children[0].Id, 211);
    EXPECT_EQ(Recent.Children[1].Flags, win16::MENU_FLAG_CHECKED);
    EXPECT_EQ(Recent.Children[1].Id, 212);
    EXPECT_EQ(File.Children[3].Text, "Quit");
    EXPECT_EQ(File.Children[3].Id, 202);
}

} // namespace
