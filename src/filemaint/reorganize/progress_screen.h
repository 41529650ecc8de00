#pragma once

#include <optional>

#include "engines/reorganize/reorganize.h"
#include "terminal/screen/frame.h"

namespace korvo {

inline constexpr int kReorganizeProgram = 12;

/// The frame in which a reorganize shows how far it is. It also watches for the pause key.
class ProgressScreen : public ReorganizeProgress {
 public:
  void begin_company(const CompanyId& id) override;
  void end_company() override;
  void reach(double fraction) override;
  void begin_master(int file, const FileHeader& header) override;
  void count(int32_t records, std::string_view label) override;
  void end_count() override;
  bool may_rebuild_in_place(int64_t bytes_needed) override;

 private:
  static constexpr int kBarRow = 13;

  ProgressBar bar_{kBarRow};
  std::optional<int32_t> last_count_;
};

}  // namespace korvo
