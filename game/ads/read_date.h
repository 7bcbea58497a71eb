#pragma once
// The release-date checker of the boot scene: some interstitials and menu buttons wait for
// the release date, and then only outside the gated country. Once the gate has opened, the
// stored latch "dev_rel" keeps it open on every later start.
#include "engine/core/node.h"

namespace game {

class read_date : public engine::NodeScript {
    ENGINE_SCRIPT(read_date)
  public:
    static inline bool dev_release = false;  // the release-date gate is open (this run)
    int date = 0, month = 0, year = 0;       // today (UTC) at the last check
    int expected_date = 28, expected_month = 5, expected_year = 2016;

    void Check_For_Release();
    void compare_to_release();

  protected:
    void on_create() override { Check_For_Release(); }
};

}  // namespace game
