#include "text/MrzCountryCodes.h"

namespace Velmora::Ocr::OcrMrzParser {

namespace {

// ISO 3166-1 alpha-3: the 249 officially assigned codes.
constexpr char kIsoCodes[][4] = {
    "AFG", "ALA", "ALB", "DZA", "ASM", "AND", "AGO", "AIA", "ATA", "ATG", "ARG", "ARM",
    "ABW", "AUS", "AUT", "AZE", "BHS", "BHR", "BGD", "BRB", "BLR", "BEL", "BLZ", "BEN",
    "BMU", "BTN", "BOL", "BES", "BIH", "BWA", "BVT", "BRA", "IOT", "BRN", "BGR", "BFA",
    "BDI", "CPV", "KHM", "CMR", "CAN", "CYM", "CAF", "TCD", "CHL", "CHN", "CXR", "CCK",
    "COL", "COM", "COG", "COD", "COK", "CRI", "CIV", "HRV", "CUB", "CUW", "CYP", "CZE",
    "DNK", "DJI", "DMA", "DOM", "ECU", "EGY", "SLV", "GNQ", "ERI", "EST", "SWZ", "ETH",
    "FLK", "FRO", "FJI", "FIN", "FRA", "GUF", "PYF", "ATF", "GAB", "GMB", "GEO", "DEU",
    "GHA", "GIB", "GRC", "GRL", "GRD", "GLP", "GUM", "GTM", "GGY", "GIN", "GNB", "GUY",
    "HTI", "HMD", "VAT", "HND", "HKG", "HUN", "ISL", "IND", "IDN", "IRN", "IRQ", "IRL",
    "IMN", "ISR", "ITA", "JAM", "JPN", "JEY", "JOR", "KAZ", "KEN", "KIR", "PRK", "KOR",
    "KWT", "KGZ", "LAO", "LVA", "LBN", "LSO", "LBR", "LBY", "LIE", "LTU", "LUX", "MAC",
    "MDG", "MWI", "MYS", "MDV", "MLI", "MLT", "MHL", "MTQ", "MRT", "MUS", "MYT", "MEX",
    "FSM", "MDA", "MCO", "MNG", "MNE", "MSR", "MAR", "MOZ", "MMR", "NAM", "NRU", "NPL",
    "NLD", "NCL", "NZL", "NIC", "NER", "NGA", "NIU", "NFK", "MKD", "MNP", "NOR", "OMN",
    "PAK", "PLW", "PSE", "PAN", "PNG", "PRY", "PER", "PHL", "PCN", "POL", "PRT", "PRI",
    "QAT", "REU", "ROU", "RUS", "RWA", "BLM", "SHN", "KNA", "LCA", "MAF", "SPM", "VCT",
    "WSM", "SMR", "STP", "SAU", "SEN", "SRB", "SYC", "SLE", "SGP", "SXM", "SVK", "SVN",
    "SLB", "SOM", "ZAF", "SGS", "SSD", "ESP", "LKA", "SDN", "SUR", "SJM", "SWE", "CHE",
    "SYR", "TWN", "TJK", "TZA", "THA", "TLS", "TGO", "TKL", "TON", "TTO", "TUN", "TUR",
    "TKM", "TCA", "TUV", "UGA", "UKR", "ARE", "GBR", "USA", "UMI", "URY", "UZB", "VUT",
    "VEN", "VNM", "VGB", "VIR", "WLF", "ESH", "YEM", "ZMB", "ZWE",
};
static_assert(sizeof(kIsoCodes) / sizeof(kIsoCodes[0]) == 249);

// Codes of ICAO 9303 beyond ISO 3166: Germany's "D", the British nationality classes, the United
// Nations and its agencies, and the stateless and unspecified codes.
constexpr char kExtraCodes[][4] = {
    "D<<", "GBD", "GBN", "GBO", "GBP", "GBS", "UNA", "UNK", "UNO", "XCC", "XOM", "XXA", "XXB", "XXC", "XXX",
};

bool InTable(const char (*table)[4], int32_t n, const char* code)
{
    for (int32_t i = 0; i < n; ++i)
        if (table[i][0] == code[0] && table[i][1] == code[1] && table[i][2] == code[2])
            return true;
    return false;
}

} // namespace

/*
 * IsKnownCountryCode
 *   code: three characters as they stand in the zone, fillers included ("D<<")
 *   Returns true when the code is an ISO 3166-1 alpha-3 code or one of the ICAO extra codes.
 */
bool IsKnownCountryCode(const char* code)
{
    if (!code || !code[0] || !code[1] || !code[2])
        return false;
    constexpr int32_t nIso = sizeof(kIsoCodes) / sizeof(kIsoCodes[0]);
    constexpr int32_t nExtra = sizeof(kExtraCodes) / sizeof(kExtraCodes[0]);
    return InTable(kIsoCodes, nIso, code) || InTable(kExtraCodes, nExtra, code);
}

} // namespace Velmora::Ocr::OcrMrzParser
