// Names of the interface sprites drawn by the art generator.
//
// All interface sprites are drawn at ppu 100, so one sprite pixel is one pixel
// of the 1080 x 1920 reference canvas; draw them at their native size unless a
// sprite has 9-slice borders (manifest "border": left, top, right, bottom),
// which may be stretched to any size at least as large as its borders.
// Sprites drawn in white are meant to be tinted by the image colour
// (kWhite, kSwatch, kColorBox, kGradBase, kGradRamp, kDim).
#pragma once

#include <array>

namespace lumi::art::ui {

// Title menu and loading scene.
inline constexpr const char* kTitleLogo = "ui_title_logo";
// The two backgrounds are plain gradients, stretched to the whole window; the hearts and
// stars over them are kBackdropHearts, a seamless tile repeated over the whole window.
inline constexpr const char* kMenuBackground = "ui_menu_bg";
inline constexpr const char* kLoadingBackground = "ui_loading_bg";
inline constexpr const char* kBackdropHearts = "ui_backdrop_hearts";  // seamless 300 x 300 tile
inline constexpr const char* kLoadingBarTrack = "ui_loading_track";  // 9-slice
inline constexpr const char* kLoadingBarFill = "ui_loading_fill";    // 9-slice; or fill amount
inline constexpr const char* kLoadingBarShine =
    "ui_loading_shine";                                         // a soft gleam run along the fill
inline constexpr const char* kLoadingIcon = "ui_loading_icon";  // a small heart on the fill's tip

// Buttons (round or pill icons, native size).
inline constexpr const char* kBtnPlay = "ui_btn_play";
inline constexpr const char* kBtnSoundOn = "ui_btn_sound_on";
inline constexpr const char* kBtnSoundOff = "ui_btn_sound_off";
// The characters' portraits, 400 x 400: kBtnGirl1 the model look (set-up 1), kBtnGirl2 the
// girl one dresses (set-up 2). The menu shows them at half size, the loading screen large.
inline constexpr const char* kBtnGirl1 = "ui_btn_girl1";
inline constexpr const char* kBtnGirl2 = "ui_btn_girl2";
inline constexpr const char* kBtnMenu = "ui_btn_menu";
inline constexpr const char* kBtnDone = "ui_btn_done";
inline constexpr const char* kBtnCloset = "ui_btn_closet";
inline constexpr const char* kBtnSave = "ui_btn_save";
inline constexpr const char* kBtnLoad = "ui_btn_load";
inline constexpr const char* kBtnRemove = "ui_btn_remove";
inline constexpr const char* kBtnArrowLeft = "ui_btn_arrow_left";
inline constexpr const char* kBtnArrowRight = "ui_btn_arrow_right";
inline constexpr const char* kBtnOk = "ui_btn_ok";
inline constexpr const char* kBtnReset = "ui_btn_reset";
inline constexpr const char* kBtnCapture = "ui_btn_capture";
inline constexpr const char* kBtnShare = "ui_btn_share";
inline constexpr const char* kBtnAlbum = "ui_btn_album";  // the picture into the gallery album
inline constexpr const char* kBtnReplay = "ui_btn_replay";
inline constexpr const char* kBtnMore = "ui_btn_more";
inline constexpr const char* kBtnClose = "ui_btn_close";
inline constexpr const char* kBtnEvent = "ui_btn_event";          // opens the Christmas board
inline constexpr const char* kBtnTopLayer = "ui_btn_toplayer";    // skirt over / under the top
inline constexpr const char* kBtnSwap = "ui_btn_swap";            // hair / hair accessory picker
inline constexpr const char* kBtnItemReset = "ui_btn_itemreset";  // remove all stickers
inline constexpr const char* kBtnPicker = "ui_btn_picker";        // opens a custom colour picker
inline constexpr const char* kBtnUndo = "ui_btn_undo";            // one change back
inline constexpr const char* kBtnRedo = "ui_btn_redo";            // one change forward again
inline constexpr const char* kBtnRandom = "ui_btn_random";        // the dice: a random look
inline constexpr const char* kLockBadge = "ui_lock_badge";        // a locked category tab's corner
// Wide text buttons (9-slice pills) for confirmation boards and prompts;
// the label is engine text on top.
inline constexpr const char* kBtnText = "ui_btn_text";          // main action, pink
inline constexpr const char* kBtnTextAlt = "ui_btn_text_alt";   // secondary action, cream
// The ten Christmas grant buttons, grant number i at index i.
inline constexpr std::array<const char*, 10> kBtnGrant{{
    "ui_btn_grant_0", "ui_btn_grant_1", "ui_btn_grant_2", "ui_btn_grant_3", "ui_btn_grant_4",
    "ui_btn_grant_5", "ui_btn_grant_6", "ui_btn_grant_7", "ui_btn_grant_8", "ui_btn_grant_9",
}};

// Boards (9-slice frames).
inline constexpr const char* kBoard = "ui_board";              // large board: menu, exit, closet
inline constexpr const char* kBoardSmall = "ui_board_small";   // confirmation boards, prompts
inline constexpr const char* kBoardTitle = "ui_board_title";   // ribbon banner for a board title
inline constexpr const char* kEventBoard = "ui_board_event";   // Christmas board
inline constexpr const char* kDim = "ui_dim";                  // white 9-slice; tint dark translucent
inline constexpr const char* kWhite = "ui_white";              // white 9-slice rounded square

// Dressing room.
inline constexpr const char* kMenuBar = "ui_menubar";          // 9-slice strip behind the menu
inline constexpr const char* kMenuTab = "ui_menu_tab";         // menu toggle background, off
inline constexpr const char* kMenuTabOn = "ui_menu_tab_on";    // menu toggle background, on
inline constexpr const char* kPanel = "ui_panel";              // 9-slice category panel
inline constexpr const char* kItemCell = "ui_item_cell";       // 9-slice item cell, off
inline constexpr const char* kItemCellOn = "ui_item_cell_on";  // 9-slice item cell, on (frame)
inline constexpr const char* kIconNone = "ui_icon_none";       // the "nothing" item
inline constexpr const char* kEventTag = "ui_event_tag";       // small badge for event items

// Colours.
inline constexpr const char* kSwatch = "ui_swatch";            // white disc, tint = palette colour
inline constexpr const char* kSwatchRing = "ui_swatch_ring";   // ring drawn over a swatch
inline constexpr const char* kSwatchOn = "ui_swatch_on";       // check ring of the chosen swatch
inline constexpr const char* kSwatchNone = "ui_swatch_none";   // the "no eye colour" swatch "99"
inline constexpr const char* kColorBox = "ui_colorbox";        // white 9-slice, tinted
inline constexpr const char* kColorBoxFrame = "ui_colorbox_frame";  // 9-slice frame over it
inline constexpr const char* kHexField = "ui_hex_field";       // 9-slice field of the hex code
// The eight colour buttons, by colour target number (0 hair ... 7 shoe detail).
inline constexpr std::array<const char*, 8> kColorButtons{{
    "ui_color_hair", "ui_color_shirt", "ui_color_skirt", "ui_color_outer",
    "ui_color_eyes", "ui_color_hairacc", "ui_color_bg", "ui_color_shoe",
}};
inline constexpr const char* kSliderTrack = "ui_slider_track";   // 9-slice
inline constexpr const char* kSliderHandle = "ui_slider_handle";
inline constexpr const char* kHueStrip = "ui_hue_strip";         // 9-slice l/r ends; hue 0..1 left to right
// Saturation and value gradients: kGradBase (opaque, tint it the left colour)
// with kGradRamp on top (transparent at the left, opaque at the right; tint
// it the right colour). Same size and 9-slice borders, so they stack exactly.
inline constexpr const char* kGradBase = "ui_grad_base";
inline constexpr const char* kGradRamp = "ui_grad_ramp";

// Closet.
inline constexpr const char* kClosetSlot = "ui_closet_slot";      // 9-slice slot frame
inline constexpr const char* kClosetEmpty = "ui_closet_empty";    // empty slot (save button face)
inline constexpr const char* kDateTag = "ui_date_tag";            // 9-slice label behind the date

// Stickers and balloons.
inline constexpr const char* kDeleteBox = "ui_delete_box";        // shown while dragging
inline constexpr const char* kDeleteBoxOn = "ui_delete_box_on";   // the item touches it

// Everything the title menu and the loading scene draw, the menu's boards (update prompts,
// exit board) included. The generator packs these onto pages of their own, the first ones
// (the manifest's "startPages"), so that the menu and the loading scene can be shown from
// those pages alone while a browser is still fetching the others.
inline constexpr std::array<const char*, 17> kFirstScreens{
    {kMenuBackground, kBackdropHearts, kTitleLogo, kBtnPlay, kBtnGirl1, kBtnGirl2, kBtnSoundOn,
     kBtnSoundOff, kBtnText, kBtnTextAlt, kBoardSmall, kBoardTitle, kLoadingBackground,
     kLoadingIcon, kLoadingBarTrack, kLoadingBarFill, kLoadingBarShine}};

}  // namespace lumi::art::ui
