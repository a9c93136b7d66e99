/*
 * Keeps SQL statements with their values in order, to be run on a session in one transaction or
 * turned into spool text and back. Encoded writes each statement as a token followed by its
 * values' tokens; Decoded reads them in the same order, so a value belongs to the last statement
 * before it. Damaged text throws ArchiveError before a script is returned.
 */
#include "archive/ArchiveScript.h"

#include <soci/soci.h>

#include <charconv>
#include <cmath>

#include "archive/ArchiveError.h"

namespace tavrion {

namespace {

// The kinds of the spool's tokens: a statement's SQL starts it, its values follow.
enum class Token : char { Statement = 'S', Null = 'N', Whole = 'I', Number = 'D', Text = 'T' };

// The shortest text that from_chars reads back to the same value, whatever the locale; 32 bytes
// hold any long long or double.
template <typename Value> std::string Exact(Value value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// A token is its letter, the payload's length in bytes, a colon and the payload: 42 becomes
// "I2:42", a null "N0:". As the length marks the end, a payload may hold colons or line breaks
// unescaped.
void Put(std::string& out, Token token, std::string_view payload) {
    out += static_cast<char>(token);
    out += Exact(payload.size());
    out += ':';
    out += payload;
}

void PutValue(std::string& out, const SqlValue& value) {
    if (const auto* whole = std::get_if<long long>(&value))
        Put(out, Token::Whole, Exact(*whole));
    else if (const auto* number = std::get_if<double>(&value))
        Put(out, Token::Number, Exact(*number));
    else if (const auto* text = std::get_if<std::string>(&value))
        Put(out, Token::Text, *text);
    else
        Put(out, Token::Null, {});
}

// The whole text must be the number: "12x" is refused like an empty or overflowing one.
template <typename Value> Value Parsed(std::string_view text) {
    Value value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw ArchiveError("the archive's spool holds a damaged record");
    return value;
}

// Reads the tokens of an encoded script one by one.
class TokenReader {
  public:
    explicit TokenReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return text_.empty(); }
    Token Next(std::string_view& payload) {
        const std::size_t colon = text_.find(':');
        // A colon before index 2 leaves no room for the letter and at least one digit.
        if (colon == std::string_view::npos || colon < 2)
            throw ArchiveError("the archive's spool holds a damaged record");
        const auto token = static_cast<Token>(text_.front());
        const auto length = Parsed<std::size_t>(text_.substr(1, colon - 1));
        // Compared with what is left after the colon, so that a huge length cannot overflow a sum.
        if (length > text_.size() - colon - 1)
            throw ArchiveError("the archive's spool holds a damaged record");
        payload = text_.substr(colon + 1, length);
        text_.remove_prefix(colon + 1 + length);
        return token;
    }

  private:
    std::string_view text_;
};

SqlValue ValueOf(Token token, std::string_view payload) {
    switch (token) {
    case Token::Null:
        return {};
    case Token::Whole:
        return Parsed<long long>(payload);
    case Token::Number:
        return Parsed<double>(payload);
    case Token::Text:
        return std::string(payload);
    case Token::Statement:
        break;
    }
    // Letters outside the enum end up here too, since Next casts the character unchecked.
    throw ArchiveError("the archive's spool holds a damaged record");
}

void RunStatement(soci::session& db, const SqlStatement& s) {
    soci::statement statement(db);
    // SOCI binds by reference: these two, like the values in `s`, have to live until execute has
    // run.
    long long none = 0;
    soci::indicator null = soci::i_null;
    for (const SqlValue& value : s.values) {
        if (const auto* whole = std::get_if<long long>(&value))
            statement.exchange(soci::use(*whole));
        else if (const auto* number = std::get_if<double>(&value))
            statement.exchange(soci::use(*number));
        else if (const auto* text = std::get_if<std::string>(&value))
            statement.exchange(soci::use(*text));
        else
            statement.exchange(soci::use(none, null));
    }
    // The values are registered before this point, as define_and_bind binds only what was
    // exchanged by then.
    statement.alloc();
    statement.prepare(s.sql);
    statement.define_and_bind();
    statement.execute(true);
}

} // namespace

// Not-a-number is stored as SQL null.
SqlValue NumberValue(double number) {
    return std::isnan(number) ? SqlValue{} : SqlValue{number};
}

SqlValue NumberValue(std::optional<double> number) {
    return number ? NumberValue(*number) : SqlValue{};
}

void ArchiveScript::Add(std::string sql, std::vector<SqlValue> values) {
    statements_.push_back({std::move(sql), std::move(values)});
}

void ArchiveScript::Append(const ArchiveScript& other) {
    statements_.insert(statements_.end(), other.statements_.begin(), other.statements_.end());
}

void ArchiveScript::Run(soci::session& db) const {
    // If a statement throws, the transaction's destructor rolls back those before it, so the
    // script is applied whole or not at all.
    soci::transaction transaction(db);
    for (const SqlStatement& statement : statements_)
        RunStatement(db, statement);
    transaction.commit();
}

std::string ArchiveScript::Encoded() const {
    std::string out;
    for (const SqlStatement& statement : statements_) {
        Put(out, Token::Statement, statement.sql);
        for (const SqlValue& value : statement.values)
            PutValue(out, value);
    }
    return out;
}

ArchiveScript ArchiveScript::Decoded(std::string_view text) {
    ArchiveScript script;
    TokenReader reader(text);
    while (!reader.AtEnd()) {
        std::string_view payload;
        const Token token = reader.Next(payload);
        // A statement token opens a new entry with no values; the tokens after it fill that entry.
        // Empty text gives an empty script.
        if (token == Token::Statement)
            script.Add(std::string(payload));
        else if (script.statements_.empty())
            throw ArchiveError("the archive's spool holds a damaged record");
        else
            script.statements_.back().values.push_back(ValueOf(token, payload));
    }
    return script;
}

} // namespace tavrion
