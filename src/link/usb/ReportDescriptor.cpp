#include "link/usb/ReportDescriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tavrion::usb {

namespace {

constexpr std::uint8_t LongItemPrefix = 0xFE;

enum class ItemType : std::uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

namespace MainTag {
constexpr std::uint8_t Input = 0x8;
constexpr std::uint8_t Output = 0x9;
} // namespace MainTag

namespace GlobalTag {
constexpr std::uint8_t ReportSize = 0x7;
constexpr std::uint8_t ReportId = 0x8;
constexpr std::uint8_t ReportCount = 0x9;
constexpr std::uint8_t Push = 0xA;
constexpr std::uint8_t Pop = 0xB;
} // namespace GlobalTag

struct ShortItem {
    ItemType type;
    std::uint8_t tag;
    std::uint32_t data;
};

// The global items that shape a report's fields.
struct GlobalState {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportId = 0; // 0 while the device does not number its reports
};

// Bits of one kind of report, per report id.
using ReportBits = std::map<std::uint32_t, std::uint64_t>;

// Length of the item at the front of `rest`, prefix included. A long item whose size byte is
// missing gets a length past the end, which stops the parse.
std::size_t ItemLength(std::span<const std::uint8_t> rest) {
    if (rest[0] == LongItemPrefix)
        return rest.size() < 2 ? rest.size() + 1 : 3 + std::size_t{rest[1]};
    const std::size_t dataSize = rest[0] & 0x3;
    return 1 + (dataSize == 3 ? 4 : dataSize);
}

ShortItem DecodeShortItem(std::span<const std::uint8_t> item) {
    std::uint32_t data = 0;
    for (std::size_t i = 1; i < item.size(); ++i)
        data |= std::uint32_t{item[i]} << (8 * (i - 1));
    return {static_cast<ItemType>((item[0] >> 2) & 0x3), static_cast<std::uint8_t>(item[0] >> 4),
            data};
}

// Bytes of the longest report: the bits rounded up to whole bytes, and the report id byte.
std::size_t LongestReport(const ReportBits& reports) {
    std::uint64_t longest = 0;
    for (const auto& [id, bits] : reports)
        longest = std::max(longest, bits / 8 + (bits % 8 != 0 ? 1 : 0) + 1);
    return static_cast<std::size_t>(longest);
}

// Follows the global state through the descriptor and adds up the fields of each report.
class ReportCounter {
  public:
    void Apply(const ShortItem& item) {
        if (item.type == ItemType::Global)
            ApplyGlobal(item);
        else if (item.type == ItemType::Main)
            ApplyMain(item);
    }

    ReportLengths Lengths() const { return {LongestReport(input_), LongestReport(output_)}; }

  private:
    void ApplyGlobal(const ShortItem& item) {
        switch (item.tag) {
        case GlobalTag::ReportSize:
            state_.reportSize = item.data;
            break;
        case GlobalTag::ReportId:
            state_.reportId = item.data;
            break;
        case GlobalTag::ReportCount:
            state_.reportCount = item.data;
            break;
        case GlobalTag::Push:
            stack_.push_back(state_);
            break;
        case GlobalTag::Pop:
            Pop();
            break;
        }
    }

    void Pop() {
        if (stack_.empty())
            return; // an unbalanced Pop leaves the state as it is
        state_ = stack_.back();
        stack_.pop_back();
    }

    void ApplyMain(const ShortItem& item) {
        if (item.tag == MainTag::Input)
            AddField(input_);
        else if (item.tag == MainTag::Output)
            AddField(output_);
    }

    void AddField(ReportBits& reports) const {
        reports[state_.reportId] += std::uint64_t{state_.reportSize} * state_.reportCount;
    }

    GlobalState state_;
    std::vector<GlobalState> stack_;
    ReportBits input_;
    ReportBits output_;
};

} // namespace

ReportLengths ParseReportLengths(std::span<const std::uint8_t> descriptor) {
    ReportCounter counter;
    for (auto rest = descriptor; !rest.empty();) {
        const std::size_t length = ItemLength(rest);
        if (length > rest.size())
            break;
        if (rest[0] != LongItemPrefix)
            counter.Apply(DecodeShortItem(rest.first(length)));
        rest = rest.subspan(length);
    }
    return counter.Lengths();
}

} // namespace tavrion::usb
