/*
 * Tallies the page replies of one flash read and reports the first reason found why the read is
 * incomplete.
 */
#include "sensor/PageArrivals.h"

#include "common/TextFormat.h"

namespace tavrion {

void PageArrivals::Record(int total, std::size_t index) {
    // The first reply fixes total_; a later one that differs raises the flag but does not replace
    // it.
    if (replies_++ == 0)
        total_ = total;
    else if (total != total_)
        totalsDisagree_ = true;
    if (index >= static_cast<std::size_t>(total))
        strayIndex_ = index;
    else
        arrived_.set(index);
}

std::optional<std::string> PageArrivals::Shortfall() const {
    if (replies_ == 0)
        return "no page arrived";
    if (totalsDisagree_)
        return std::string("the replies announce different page counts");
    if (strayIndex_)
        return Format("a reply carries page %d of %d", static_cast<int>(*strayIndex_), total_);
    // A page that arrives twice sets the same bit, so repeats cannot hide a gap.
    const auto arrived = static_cast<int>(arrived_.count());
    if (arrived < total_)
        return Format("%d of %d pages arrived", arrived, total_);
    return std::nullopt;
}

} // namespace tavrion
