#pragma once

#include "filemaint/relink/relink_engine.h"
#include "terminal/screen/frame.h"

namespace korvo {

inline constexpr int kDetailFileRow = 20;

/// The standard screen with the labels of the application and the company.
void draw_relink_screen();

/// The application's detail files, each with its masters, and the label of the detail file's
/// number. Shows its failure.
Result show_link_list(const CompanyId& id);
void clear_link_list();

/// A box with the title of the pass, a bar and the record reached.
class ProgressPanel : public RelinkProgress {
 public:
  void begin_pass(std::string_view title, std::string_view label, int32_t total) override;
  void reach(int32_t record) override;
  void end_pass() override;
  void meet_unknown_type(FieldType type) override;

 private:
  static constexpr int kBarRow = 15;

  ProgressBar bar_{kBarRow};
  int32_t total_ = 0;
};

}  // namespace korvo
