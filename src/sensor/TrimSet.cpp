#include "sensor/TrimSet.h"

#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "common/RegularFile.h"
#include "common/SaturatingArithmetic.h"
#include "common/TextConversion.h"

namespace tavrion {

namespace {
constexpr std::string_view TrimSeparators = ", \t\r\n";

using RegisterField = std::int32_t TrimChip::*;

// The register entries of a block; keys are case-sensitive whole tokens.
RegisterField RegisterMember(std::string_view key) {
    static constexpr std::pair<std::string_view, RegisterField> registers[] = {
        {"Rampgen", &TrimChip::Rampgen},       {"AutoV20_lg", &TrimChip::AutoV20_lg},
        {"AutoV20_hg", &TrimChip::AutoV20_hg}, {"AutoV15", &TrimChip::AutoV15},
        {"Range", &TrimChip::Range},           {"Version", &TrimChip::Version},
    };
    for (const auto& [name, field] : registers)
        if (name == key)
            return field;
    return nullptr;
}

// Values come from operators' files: the conversion stays defined however wild they are.
int RoundHalfUp(double value) {
    return SaturatingTruncate(std::floor(value + 0.5));
}
} // namespace

TrimChip::KbRows TrimChip::DefaultKb() {
    KbRows rows{};
    for (auto& row : rows)
        row[0] = 1.0;
    return rows;
}

// Walks the token list with the file's grammar: DEF name { entries } per block.
class TrimSet::BlockParser {
  public:
    BlockParser(const std::vector<std::string>& tokens, std::size_t& cursor)
        : tokens_(tokens), cursor_(cursor) {}

    // The next token, or nothing when the list is used up.
    std::optional<std::string_view> Take() {
        if (cursor_ >= tokens_.size())
            return std::nullopt;
        return tokens_[cursor_++];
    }

    // As Take, but the list's last token ends the block structure instead of being read.
    std::optional<std::string_view> TakeBeforeEnd() {
        auto token = Take();
        if (token && cursor_ == tokens_.size())
            return std::nullopt;
        return token;
    }

    bool Expect(std::string_view wanted) {
        const auto token = Take();
        return token && *token == wanted;
    }

    // Reads numbers into `values` until the list runs out; false when it ran out.
    bool ReadNumbers(std::span<double> values) {
        for (double& value : values) {
            const auto token = Take();
            if (!token)
                return false;
            value = ParseDecimal(*token);
        }
        return true;
    }

    bool ReadKb(TrimChip& chip) {
        const int columns = chip.Version == 2 ? KbCoefficients : 4;
        for (auto& row : chip.Kb)
            if (!ReadNumbers(std::span(row).first(static_cast<std::size_t>(columns))))
                return false;
        return true;
    }

    bool ReadRegister(std::int32_t& field) {
        const auto token = Take();
        if (!token)
            return false;
        std::string_view text = *token;
        if (const auto prefix = text.find("0x"); prefix != std::string_view::npos)
            text.remove_prefix(prefix + 2);
        field = static_cast<std::int32_t>(ParseHex(text));
        return true;
    }

    // One entry after its key; false when the block ends.
    bool ReadEntry(std::string_view key, TrimChip& chip) {
        if (!Expect("{"))
            return false;
        bool complete = false;
        if (key == "Kb")
            complete = ReadKb(chip);
        else if (key == "Fpn_lg")
            complete = ReadNumbers(chip.Fpn_lg);
        else if (key == "Fpn_hg")
            complete = ReadNumbers(chip.Fpn_hg);
        else if (key == "Temp_calib")
            complete = ReadNumbers(chip.Temp_calib);
        else if (const auto field = RegisterMember(key))
            complete = ReadRegister(chip.*field);
        else
            return false;
        return complete && Expect("}");
    }

    static bool IsKey(std::string_view token) {
        return token == "Kb" || token == "Fpn_lg" || token == "Fpn_hg" || token == "Temp_calib" ||
               RegisterMember(token) != nullptr;
    }

    void ParseBlock(TrimChip& chip) {
        while (const auto token = TakeBeforeEnd()) {
            if (!IsKey(*token) || !ReadEntry(*token, chip))
                return;
        }
    }

  private:
    const std::vector<std::string>& tokens_;
    std::size_t& cursor_;
};

bool TrimSet::LoadTrimFile(const std::filesystem::path& path) {
    const LimitedFileText file = ReadRegularFile(path, MaxTrimFileBytes);
    if (!file.Read()) {
        // The tokens stay, but what an earlier parse left over must not pass for this file.
        cursor_ = tokens_.size();
        return false;
    }
    LoadTrimText(file.text);
    return true;
}

void TrimSet::LoadTrimText(std::string_view text) {
    tokens_ = SplitTokens(text, TrimSeparators, MaxTrimTokens);
    cursor_ = 0;
}

void TrimSet::ParseTrimBlocks(int firstSlot) {
    BlockParser parser(tokens_, cursor_);
    for (int slot = firstSlot; slot >= 0; ++slot) {
        if (slot >= TrimSlots) {
            cursor_ = tokens_.size(); // blocks without a slot are dropped, not kept for later
            return;
        }
        const auto def = parser.TakeBeforeEnd();
        if (!def || *def != "DEF")
            return;
        const auto name = parser.Take();
        if (!name || !parser.Expect("{"))
            return;
        TrimChip& chip = Chips[static_cast<std::size_t>(slot)];
        chip.Name = std::string(*name);
        parser.ParseBlock(chip);
    }
}

void TrimSet::ToIntegerForm(int slot) {
    if (slot < 0 || slot >= TrimSlots)
        return;
    TrimChip& chip = Chips[static_cast<std::size_t>(slot)];
    for (int r = 0; r < TrimColumns; ++r) {
        const auto row = static_cast<std::size_t>(r);
        for (std::size_t c = 0; c < KbCoefficients; ++c)
            chip.KbInt[row][c] = RoundHalfUp(chip.Kb[row][c] * KbScales[c]);
        chip.FpnLgInt[row] = RoundHalfUp(chip.Fpn_lg[row]);
        chip.FpnHgInt[row] = RoundHalfUp(chip.Fpn_hg[row]);
    }
}

} // namespace tavrion
