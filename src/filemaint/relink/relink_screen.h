#pragma once

#include "filemaint/relink/relink_engine.h"

namespace korvo {

inline constexpr int kDetailFileRow = 20;

/// The standard screen with the labels of the application and the company.
void draw_relink_screen();

/// The application's detail files, each with its masters, and the label of the detail file's
/// number. Shows its failure.
Result show_link_list(const CompanyId& id);
void clear_link_list();

/// A box with the title of the pass, a bar and the record reached.
RelinkProgress progress_panel();

}  // namespace korvo
