#pragma once

#include "link/PageContext.h"
#include "thermal/settings/StatusDisplay.h"

namespace tavrion {

// The status poll of temperature recording: each tick asks the thermal board for the next
// kind of status (fan, cycle, controller status, then a pause), so a full round takes four
// ticks. The kind carries over from one recording session to the next.
class StatusPoll {
  public:
    explicit StatusPoll(PageContext& context) : context_(context) {}

    // The kind of the poll under way; its reply is decoded under it.
    PollKind Kind() const { return kind_; }
    // A tick while a reply is outstanding sends nothing and keeps the kind.
    void Tick();

  private:
    PageContext& context_;
    PollKind kind_ = PollKind::Fan;
};

} // namespace tavrion
