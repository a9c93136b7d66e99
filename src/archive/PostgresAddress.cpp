/*
 * Recognises a libpq address, looks for a password in it and gives it as a URI. PostgresUri tries
 * the scheme first: a URI is checked and passed on with only its scheme put in small letters.
 * Other text must open with a known keyword and "="; it is then split by functions that cut what
 * they read off the front of the view, and rebuilt as a URI with its values percent-encoded. Text
 * that is neither gives nothing.
 */
#include "archive/PostgresAddress.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "archive/ArchiveError.h"
#include "common/AsciiCase.h"

namespace tavrion {

namespace {

using Parameter = std::pair<std::string, std::string>;

// The connection keywords libpq knows: a string that starts with one of them and "=" is a
// key/value address, not a file name.
constexpr std::string_view LibpqKeywords =
    " host hostaddr port dbname user password passfile require_auth channel_binding"
    " connect_timeout client_encoding options application_name fallback_application_name"
    " keepalives keepalives_idle keepalives_interval keepalives_count tcp_user_timeout"
    " replication gssencmode sslmode requiressl sslcompression sslcert sslkey sslpassword"
    " sslcertmode sslrootcert sslcrl sslcrldir sslsni sslnegotiation requirepeer"
    " ssl_min_protocol_version ssl_max_protocol_version min_protocol_version krbsrvname gsslib"
    " gssdelegation service target_session_attrs load_balance_hosts ";

[[noreturn]] void RefusePassword() {
    throw ArchiveError("the archive address carries a password; give it in PGPASSWORD "
                       "or a password file (~/.pgpass) only you can read");
}

// Compared in small letters, so that "PASSWORD" counts as one too.
bool IsSecretKey(std::string_view key) {
    const std::string lower = AsciiLower(key);
    return lower == "password" || lower == "sslpassword";
}

// 0 to 15, or -1 for a character that is no hex digit. std::tolower takes an unsigned char because
// a negative value would be undefined behaviour.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// libpq decodes every part of a URI; so must whoever checks one.
std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two hex digits must follow the "%": "%70" gives 7 * 16 + 0 = 112, the letter "p", so
        // "%70assword" is compared as "password". The loop's own step takes the third character. A
        // "%" followed by anything else throws.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '%') {
            throw ArchiveError("the archive address has a broken percent-encoding");
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Keeps letters, digits and the four marks below, and writes each other byte as "%" and two hex
// digits: a blank, 0x20, becomes "%20". A UTF-8 character of several bytes becomes several such
// groups.
std::string PercentEncoded(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xF];
        }
    }
    return encoded;
}

std::optional<std::size_t> SchemeLength(std::string_view text) {
    for (const std::string_view scheme : {"postgresql://", "postgres://"})
        if (text.size() >= scheme.size() && SameIgnoringCase(text.substr(0, scheme.size()), scheme))
            return scheme.size();
    return std::nullopt;
}

// user:password@ before the host, or a password among the parameters, in any encoding.
void RefuseUriPassword(std::string_view uri, std::size_t schemeLength) {
    // The authority ends at the first "/" or "?", or at the end of the text when there is neither.
    const std::size_t end = std::min(uri.find_first_of("/?", schemeLength), uri.size());
    const std::string_view authority = uri.substr(schemeLength, end - schemeLength);
    // Only a ":" before the last "@" marks a password: "user:pw@db" is refused, while in
    // "user@db:5432" the ":" belongs to the port.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos)
        RefusePassword();
    const std::size_t query = uri.find('?');
    if (query == std::string_view::npos)
        return;
    std::string_view parameters = uri.substr(query + 1);
    while (!parameters.empty()) {
        const std::size_t amp = std::min(parameters.find('&'), parameters.size());
        const std::string_view parameter = parameters.substr(0, amp);
        // The key is decoded before it is compared, since an encoded spelling means the same to
        // libpq. A parameter without "=" is taken whole as a key.
        if (IsSecretKey(PercentDecoded(parameter.substr(0, parameter.find('=')))))
            RefusePassword();
        // The last parameter has no "&" after it, and removing more than the view holds would be
        // undefined: for "a=b", amp + 1 is 4 and is cut to 3.
        parameters.remove_prefix(std::min(amp + 1, parameters.size()));
    }
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void SkipSpace(std::string_view& text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
}

// Stops at the blank or "=" that ends the keyword and leaves it in `text`. Gives an empty keyword
// when `text` starts with "=".
std::string KeywordAt(std::string_view& text) {
    std::string keyword;
    while (!text.empty() && !IsSpace(text.front()) && text.front() != '=') {
        keyword += text.front();
        text.remove_prefix(1);
    }
    return keyword;
}

// A value as libpq reads one: 'quoted' with \' and \\ inside, or up to the next blank, with
// backslash escapes.
std::string ValueAt(std::string_view& text) {
    const bool quoted = !text.empty() && text.front() == '\'';
    if (quoted)
        text.remove_prefix(1);
    std::string value;
    while (!text.empty()) {
        const char c = text.front();
        if (quoted ? c == '\'' : IsSpace(c))
            break;
        // Drops the backslash and takes the next character as it is, so that an escaped quote or
        // blank does not end the value. A backslash that ends the text stands for itself.
        if (c == '\\' && text.size() > 1)
            text.remove_prefix(1);
        value += text.front();
        text.remove_prefix(1);
    }
    // The loop leaves the closing quote in `text`; when nothing is left, it never came.
    if (quoted) {
        if (text.empty())
            throw ArchiveError("the archive address has an unterminated quoted value");
        text.remove_prefix(1);
    }
    return value;
}

// Blanks may stand around the "=": "host = db dbname=runs" gives (host, db) and (dbname, runs).
// Because they are skipped, "host= dbname=runs" gives host the value "dbname=runs"; an empty value
// in the middle has to be written as ''.
std::vector<Parameter> KeyValueParameters(std::string_view text) {
    std::vector<Parameter> parameters;
    for (SkipSpace(text); !text.empty(); SkipSpace(text)) {
        std::string keyword = KeywordAt(text);
        SkipSpace(text);
        if (text.empty() || text.front() != '=')
            throw ArchiveError("the archive address is neither a file nor a connection string: "
                               "a keyword lacks its \"=\"");
        text.remove_prefix(1);
        SkipSpace(text);
        std::string value = ValueAt(text);
        parameters.emplace_back(std::move(keyword), std::move(value));
    }
    return parameters;
}

// Each word in the list stands between blanks, so the search finds whole words only: "host" is
// there as " host ", "hos" is not. A keyword with a blank in it is ruled out first, as "port
// dbname" would otherwise match across two entries.
bool IsKnownKeyword(std::string_view keyword) {
    return !keyword.empty() && keyword.find(' ') == std::string_view::npos &&
           LibpqKeywords.find(" " + std::string(keyword) + " ") != std::string_view::npos;
}

// "host=db dbname=runs": its first word is a libpq keyword followed by "=".
bool LooksLikeKeyValue(std::string_view text) {
    // `text` is the function's own view, so the caller's is not shortened. "my=runs.db" does not
    // count, because "my" is no libpq keyword.
    SkipSpace(text);
    const std::string keyword = KeywordAt(text);
    SkipSpace(text);
    return !text.empty() && text.front() == '=' && IsKnownKeyword(keyword);
}

std::string UriOf(const std::vector<Parameter>& parameters) {
    std::string uri = "postgresql://";
    char separator = '?';
    for (const auto& [keyword, value] : parameters) {
        // This test comes first because "password" is itself a known keyword and would pass the
        // next one.
        if (IsSecretKey(keyword))
            RefusePassword();
        if (!IsKnownKeyword(keyword))
            throw ArchiveError("the archive address has an unknown connection keyword \"" +
                               PercentEncoded(keyword) + "\"");
        uri += separator + keyword + "=" + PercentEncoded(value);
        separator = '&';
    }
    return uri;
}

} // namespace

std::optional<std::string> PostgresUri(std::string_view text) {
    if (const std::optional<std::size_t> scheme = SchemeLength(text)) {
        RefuseUriPassword(text, *scheme);
        // libpq knows the scheme in small letters only.
        return AsciiLower(text.substr(0, *scheme)) + std::string(text.substr(*scheme));
    }
    if (!LooksLikeKeyValue(text))
        return std::nullopt;
    return UriOf(KeyValueParameters(text));
}

} // namespace tavrion
