#pragma once
// The design names the Windows faces; Debian has the IPA faces in their place.
// Code and settings files keep the design names.
void install_font_substitutes();

// Qt's own buttons and dialogs in Japanese.
void install_japanese_translation();
