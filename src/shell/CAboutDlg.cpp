/*
 * Builds the two text lines of the About box from product constants and a fixed notice.
 */
#include "shell/CAboutDlg.h"

#include "ports/ProductInfo.h"

namespace tavrion {

std::string CAboutDlg::ProductLine() const {
    return std::string(ProductTitle) + " Version " + ProductVersion;
}

std::string CAboutDlg::CopyrightLine() const {
    return "Copyright (C) 2026 Orvanta";
}

} // namespace tavrion
