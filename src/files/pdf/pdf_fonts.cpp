// The PDF writer's font tables: the 161 font resources (base-font name and width list) the
// texts choose from, and the 100 font families with the resource of each style.
#include "files/pdf/pdf_fonts.h"

namespace {

// Resource k is entry k - 1. Resources with a list of their own that no installed face
// matches keep the common list.
const PdfFontResource kResources[kPdfFontResourceCount] = {
    {"Algerian", PdfWidthList::Common},  // F1
    {"BookAntiqua-Bold", PdfWidthList::Common},  // F2
    {"BookAntiqua-BoldItalic", PdfWidthList::Common},  // F3
    {"BookAntiqua-Italic", PdfWidthList::Common},  // F4
    {"Arial", PdfWidthList::SansRegular},  // F5
    {"Arial-Bold", PdfWidthList::SansBold},  // F6
    {"Arial-BoldItalic", PdfWidthList::Common},  // F7
    {"Arial-Italic", PdfWidthList::SansItalic},  // F8
    {"ArialNarrow", PdfWidthList::Common},  // F9
    {"ArialNarrow-Bold", PdfWidthList::Common},  // F10
    {"ArialNarrow-BoldItalic", PdfWidthList::Common},  // F11
    {"ArialNarrow-Italic", PdfWidthList::Common},  // F12
    {"ArialUnicodeMS", PdfWidthList::SansRegular},  // F13
    {"ArialBlack", PdfWidthList::Common},  // F14
    {"BaskervilleOldFace", PdfWidthList::Common},  // F15
    {"Bauhaus93", PdfWidthList::Common},  // F16
    {"BellMT", PdfWidthList::Common},  // F17
    {"BellMT-Bold", PdfWidthList::Common},  // F18
    {"BellMT-Italic", PdfWidthList::Common},  // F19
    {"BernardMTCondensed", PdfWidthList::Common},  // F20
    {"BookAntiqua", PdfWidthList::Common},  // F21
    {"BodoniMTPosterCompressed", PdfWidthList::Common},  // F22
    {"BookmanOldStyle", PdfWidthList::Common},  // F23
    {"BookmanOldStyle-Bold", PdfWidthList::Common},  // F24
    {"BookmanOldStyle-BoldItalic", PdfWidthList::Common},  // F25
    {"BookmanOldStyle-Italic", PdfWidthList::Common},  // F26
    {"BritannicBold", PdfWidthList::Common},  // F27
    {"BerlinSansFB-Bold", PdfWidthList::Common},  // F28
    {"BerlinSansFBDemi-Bold", PdfWidthList::Common},  // F29
    {"BerlinSansFB", PdfWidthList::Common},  // F30
    {"Broadway", PdfWidthList::Common},  // F31
    {"ComicSansMS-Bold", PdfWidthList::Common},  // F32
    {"CooperBlack", PdfWidthList::Common},  // F33
    {"CourierNew", PdfWidthList::MonoRegular},  // F34
    {"CourierNew-Bold", PdfWidthList::MonoBold},  // F35
    {"CourierNew-BoldItalic", PdfWidthList::MonoBoldItalic},  // F36
    {"CourierNew-Italic", PdfWidthList::MonoItalic},  // F37
    {"Courier-Bold", PdfWidthList::MonoBold},  // F38
    {"Courier-BoldOblique", PdfWidthList::MonoBoldItalic},  // F39
    {"Courier-Oblique", PdfWidthList::MonoItalic},  // F40
    {"Courier", PdfWidthList::MonoRegular},  // F41
    {"EstrangeloEdessa", PdfWidthList::Common},  // F42
    {"FranklinGothicMedium", PdfWidthList::Common},  // F43
    {"FranklinGothicMedium-Italic", PdfWidthList::Common},  // F44
    {"FreestyleScript", PdfWidthList::Common},  // F45
    {"FootlightMTLight", PdfWidthList::Common},  // F46
    {"Garamond", PdfWidthList::Common},  // F47
    {"Garamond-Bold", PdfWidthList::Common},  // F48
    {"Garamond-Italic", PdfWidthList::Common},  // F49
    {"Gautami", PdfWidthList::Common},  // F50
    {"Georgia", PdfWidthList::Common},  // F51
    {"Georgia-Bold", PdfWidthList::Common},  // F52
    {"Georgia-Italic", PdfWidthList::Common},  // F53
    {"Georgia-BoldItalic", PdfWidthList::Common},  // F54
    {"CenturyGothic", PdfWidthList::Common},  // F55
    {"CenturyGothic-Bold", PdfWidthList::Common},  // F56
    {"CenturyGothic-BoldItalic", PdfWidthList::Common},  // F57
    {"CenturyGothic-Italic", PdfWidthList::Common},  // F58
    {"HarlowSolidItalic-Italic", PdfWidthList::Common},  // F59
    {"Harrington", PdfWidthList::Common},  // F60
    {"Haettenschweiler", PdfWidthList::Common},  // F61
    {"Helvetica-Bold", PdfWidthList::Common},  // F62
    {"Kartika", PdfWidthList::Common},  // F63
    {"KunstlerScript", PdfWidthList::Common},  // F64
    {"Latha", PdfWidthList::Common},  // F65
    {"WideLatin", PdfWidthList::Common},  // F66
    {"LucidaBright", PdfWidthList::Common},  // F67
    {"LucidaBright-Demibold", PdfWidthList::Common},  // F68
    {"LucidaBright-DemiboldItalic", PdfWidthList::Common},  // F69
    {"LucidaBright-Italic", PdfWidthList::Common},  // F70
    {"LucidaCalligraphy-Italic", PdfWidthList::Common},  // F71
    {"LucidaFax", PdfWidthList::Common},  // F72
    {"LucidaFax-Demibold", PdfWidthList::Common},  // F73
    {"LucidaFax-DemiboldItalic", PdfWidthList::Common},  // F74
    {"LucidaFax-Italic", PdfWidthList::Common},  // F75
    {"LucidaHandwriting-Italic", PdfWidthList::Common},  // F76
    {"LucidaSans", PdfWidthList::Common},  // F77
    {"LucidaSans-DemiboldRoman", PdfWidthList::Common},  // F78
    {"LucidaSans-DemiboldItalic", PdfWidthList::Common},  // F79
    {"LucidaSans-Italic", PdfWidthList::Common},  // F80
    {"LucidaConsole", PdfWidthList::Common},  // F81
    {"LucidaSansUnicode", PdfWidthList::Common},  // F82
    {"Magneto-Bold", PdfWidthList::Common},  // F83
    {"Mangal", PdfWidthList::Common},  // F84
    {"Marlett", PdfWidthList::Common},  // F85
    {"MaturaMTScriptCapitals", PdfWidthList::Common},  // F86
    {"MicrosoftSansSerif", PdfWidthList::Common},  // F87
    {"Mistral", PdfWidthList::Common},  // F88
    {"MonotypeCorsiva", PdfWidthList::Common},  // F89
    {"MVBoli", PdfWidthList::Common},  // F90
    {"NiagaraEngraved", PdfWidthList::Common},  // F91
    {"NiagaraSolid", PdfWidthList::Common},  // F92
    {"OldEnglishTextMT", PdfWidthList::Common},  // F93
    {"MSReferenceSansSerif", PdfWidthList::Common},  // F94
    {"MSReferenceSpecialty", PdfWidthList::Common},  // F95
    {"ShowcardGothic", PdfWidthList::Common},  // F96
    {"Shruti", PdfWidthList::Common},  // F97
    {"SimHei", PdfWidthList::Common},  // F98
    {"SnapITC", PdfWidthList::Common},  // F99
    {"Stencil", PdfWidthList::Common},  // F100
    {"Sylfaen", PdfWidthList::Common},  // F101
    {"SymbolMT", PdfWidthList::Common},  // F102
    {"Tahoma", PdfWidthList::Common},  // F103
    {"Tahoma-Bold", PdfWidthList::Common},  // F104
    {"TempusSansITC", PdfWidthList::Common},  // F105
    {"Times-Bold", PdfWidthList::SerifBold},  // F106
    {"Times-BoldItalic", PdfWidthList::SerifBoldItalic},  // F107
    {"Times-Italic", PdfWidthList::SerifItalic},  // F108
    {"Times-Roman", PdfWidthList::SerifRegular},  // F109
    {"TimesNewRoman", PdfWidthList::SerifRegular},  // F110
    {"TimesNewRoman-Bold", PdfWidthList::SerifBold},  // F111
    {"TimesNewRoman-BoldItalic", PdfWidthList::SerifBoldItalic},  // F112
    {"TimesNewRoman-Italic", PdfWidthList::SerifItalic},  // F113
    {"TrebuchetMS", PdfWidthList::Common},  // F114
    {"TrebuchetMS-Bold", PdfWidthList::Common},  // F115
    {"TrebuchetMS-BoldItalic", PdfWidthList::Common},  // F116
    {"TrebuchetMS-Italic", PdfWidthList::Common},  // F117
    {"Tunga", PdfWidthList::Common},  // F118
    {"Verdana", PdfWidthList::Common},  // F119
    {"Verdana-Bold", PdfWidthList::Common},  // F120
    {"Verdana-Italic", PdfWidthList::Common},  // F121
    {"Verdana-BoldItalic", PdfWidthList::Common},  // F122
    {"VinerHandITC", PdfWidthList::Common},  // F123
    {"Vivaldi-Italic", PdfWidthList::Common},  // F124
    {"BrushScriptMT-Italic", PdfWidthList::Common},  // F125
    {"BookshelfSymbol7", PdfWidthList::Common},  // F126
    {"CalifornianFB-Bold", PdfWidthList::Common},  // F127
    {"CalifornianFB-Italic", PdfWidthList::Common},  // F128
    {"CalifornianFB", PdfWidthList::Common},  // F129
    {"Centaur", PdfWidthList::Common},  // F130
    {"Century", PdfWidthList::Common},  // F131
    {"Chiller", PdfWidthList::Common},  // F132
    {"ColonnaMT", PdfWidthList::Common},  // F133
    {"ComicSansMS", PdfWidthList::Common},  // F134
    {"Helvetica-BoldOblique", PdfWidthList::Common},  // F135
    {"Helvetica-Oblique", PdfWidthList::Common},  // F136
    {"Helvetica", PdfWidthList::Common},  // F137
    {"HighTowerText", PdfWidthList::Common},  // F138
    {"HighTowerText-Italic", PdfWidthList::Common},  // F139
    {"Impact", PdfWidthList::Common},  // F140
    {"InformalRoman", PdfWidthList::Common},  // F141
    {"KristenITC", PdfWidthList::Common},  // F142
    {"Jokerman", PdfWidthList::Common},  // F143
    {"JuiceITC", PdfWidthList::Common},  // F144
    {"Onyx", PdfWidthList::Common},  // F145
    {"PalatinoLinotype", PdfWidthList::Common},  // F146
    {"PalatinoLinotype-Bold", PdfWidthList::Common},  // F147
    {"PalatinoLinotype-BoldItalic", PdfWidthList::Common},  // F148
    {"PalatinoLinotype-Italic", PdfWidthList::Common},  // F149
    {"Parchment", PdfWidthList::Common},  // F150
    {"Playbill", PdfWidthList::Common},  // F151
    {"PoorRichard", PdfWidthList::Common},  // F152
    {"Raavi", PdfWidthList::Common},  // F153
    {"Ravie", PdfWidthList::Common},  // F154
    {"VladimirScript", PdfWidthList::Common},  // F155
    {"Vrinda", PdfWidthList::Common},  // F156
    {"Webdings", PdfWidthList::Common},  // F157
    {"Wingdings", PdfWidthList::Common},  // F158
    {"Wingdings2", PdfWidthList::Common},  // F159
    {"Wingdings3", PdfWidthList::Common},  // F160
    {"ZapfDingbats", PdfWidthList::Common},  // F161
};

const PdfFontFamily kFamilies[kPdfFontFamilyCount] = {
    {"Algerian", {1, 1, 1, 1}},  // 0
    {"Book Antiqua", {21, 2, 3, 4}},  // 1
    {"Arial", {5, 6, 7, 8}},  // 2
    {"Arial Narrow", {9, 10, 11, 12}},  // 3
    {"ArialUnicodeMS", {13, 13, 13, 13}},  // 4
    {"Arial Black", {14, 14, 14, 14}},  // 5
    {"BaskervilleOldFace", {15, 15, 15, 15}},  // 6
    {"Bauhaus93", {16, 16, 16, 16}},  // 7
    {"BellMT", {17, 18, 18, 19}},  // 8
    {"BernardMTCondensed", {20, 20, 20, 20}},  // 9
    {"BodoniMTPosterCompressed", {22, 22, 22, 22}},  // 10
    {"Bookman Old Style", {23, 24, 25, 26}},  // 11
    {"BritannicBold", {27, 27, 27, 27}},  // 12
    {"BerlinSansFB", {30, 28, 28, 28}},  // 13
    {"BerlinSansFBDemi", {29, 29, 29, 29}},  // 14
    {"Broadway", {31, 31, 31, 31}},  // 15
    {"Comic Sans MS", {134, 32, 32, 32}},  // 16
    {"CooperBlack", {33, 33, 33, 33}},  // 17
    {"Courier New", {34, 35, 36, 37}},  // 18
    {"Courier", {41, 38, 39, 40}},  // 19
    {"Estrangelo Edessa", {42, 42, 42, 42}},  // 20
    {"Franklin Gothic Medium", {43, 44, 44, 44}},  // 21
    {"Freestyle Script", {45, 45, 45, 45}},  // 22
    {"Footlight MT Light", {46, 46, 46, 46}},  // 23
    {"Garamond", {47, 48, 48, 49}},  // 24
    {"Gautami", {50, 50, 50, 50}},  // 25
    {"Georgia", {51, 52, 54, 53}},  // 26
    {"Century Gothic", {55, 56, 57, 58}},  // 27
    {"Harlow Solid Italic", {59, 59, 59, 59}},  // 28
    {"Harrington", {60, 60, 60, 60}},  // 29
    {"Haettenschweiler", {61, 61, 61, 61}},  // 30
    {"Kartika", {63, 63, 63, 63}},  // 31
    {"KunstlerScript", {64, 64, 64, 64}},  // 32
    {"Latha", {65, 65, 65, 65}},  // 33
    {"Wide Latin", {66, 66, 66, 66}},  // 34
    {"Lucida Bright", {67, 68, 69, 70}},  // 35
    {"Lucida Calligraphy", {71, 71, 71, 71}},  // 36
    {"Lucida Fax", {72, 73, 74, 75}},  // 37
    {"Lucida Handwriting", {76, 76, 76, 76}},  // 38
    {"Lucida Sans", {77, 78, 79, 80}},  // 39
    {"Lucida Console", {81, 81, 81, 81}},  // 40
    {"Lucida Sans Unicode", {82, 82, 82, 82}},  // 41
    {"Magneto", {83, 83, 83, 83}},  // 42
    {"Mangal", {84, 84, 84, 84}},  // 43
    {"Marlett", {85, 85, 85, 85}},  // 44
    {"Matura MT Script Capitals", {86, 86, 86, 86}},  // 45
    {"Microsoft Sans Serif", {87, 87, 87, 87}},  // 46
    {"Mistral", {88, 88, 88, 88}},  // 47
    {"Monotype Corsiva", {89, 89, 89, 89}},  // 48
    {"MVBoli", {90, 90, 90, 90}},  // 49
    {"Niagara Engraved", {91, 91, 91, 91}},  // 50
    {"Niagara Solid", {92, 92, 92, 92}},  // 51
    {"Old English Text MT", {93, 93, 93, 93}},  // 52
    {"MS Reference Sans Serif", {94, 94, 94, 94}},  // 53
    {"MS Reference Specialty", {95, 95, 95, 95}},  // 54
    {"Showcard Gothic", {96, 96, 96, 96}},  // 55
    {"Shruti", {97, 97, 97, 97}},  // 56
    {"Sim Hei", {98, 98, 98, 98}},  // 57
    {"Snap ITC", {99, 99, 99, 99}},  // 58
    {"Stencil", {100, 100, 100, 100}},  // 59
    {"Sylfaen", {101, 101, 101, 101}},  // 60
    {"Symbol MT", {102, 102, 102, 102}},  // 61
    {"Tahoma", {103, 104, 104, 104}},  // 62
    {"Tempus Sans ITC", {105, 105, 105, 105}},  // 63
    {"Times", {106, 106, 107, 108}},  // 64
    {"Times Roman", {109, 109, 109, 109}},  // 65
    {"Times New Roman", {110, 111, 112, 113}},  // 66
    {"Trebuchet MS", {114, 115, 116, 117}},  // 67
    {"Tunga", {118, 118, 118, 118}},  // 68
    {"Verdana", {119, 120, 121, 122}},  // 69
    {"Viner Hand ITC", {123, 123, 123, 123}},  // 70
    {"Vivaldi", {124, 124, 124, 124}},  // 71
    {"Brush Script MT", {125, 125, 125, 125}},  // 72
    {"Bookshelf Symbol7", {126, 126, 126, 126}},  // 73
    {"Californian FB", {129, 127, 128, 128}},  // 74
    {"Centaur", {130, 130, 130, 130}},  // 75
    {"Century", {131, 131, 131, 131}},  // 76
    {"Chiller", {132, 132, 132, 132}},  // 77
    {"Colonna MT", {133, 133, 133, 133}},  // 78
    {"Helvetica", {137, 62, 135, 136}},  // 79
    {"High Tower Text", {138, 139, 139, 139}},  // 80
    {"Impact", {140, 140, 140, 140}},  // 81
    {"Informal Roman", {141, 141, 141, 141}},  // 82
    {"Kristen ITC", {142, 142, 142, 142}},  // 83
    {"Jokerman", {143, 143, 143, 143}},  // 84
    {"JuiceITC", {144, 144, 144, 144}},  // 85
    {"Onyx", {145, 145, 145, 145}},  // 86
    {"Palatino Linotype", {146, 147, 148, 149}},  // 87
    {"Parchment", {150, 150, 150, 150}},  // 88
    {"Playbill", {151, 151, 151, 151}},  // 89
    {"Poor Richard", {152, 152, 152, 152}},  // 90
    {"Raavi", {153, 153, 153, 153}},  // 91
    {"Ravie", {154, 154, 154, 154}},  // 92
    {"Vladimir Script", {155, 155, 155, 155}},  // 93
    {"Vrinda", {156, 156, 156, 156}},  // 94
    {"Webdings", {157, 157, 157, 157}},  // 95
    {"Wingdings", {158, 158, 158, 158}},  // 96
    {"Wingdings2", {159, 159, 159, 159}},  // 97
    {"Wingdings3", {160, 160, 160, 160}},  // 98
    {"ZapfDingbats", {161, 161, 161, 161}},  // 99
};

}  // namespace

const PdfFontResource& PdfFonts_Resource(int32_t k) {
    if (k < 1 || k > kPdfFontResourceCount)
        k = 1;
    return kResources[k - 1];
}

const PdfFontFamily& PdfFonts_Family(int32_t index) {
    if (index < 0 || index >= kPdfFontFamilyCount)
        index = 0;
    return kFamilies[index];
}

int32_t PdfFonts_ResourceOfFontNumber(int32_t number) {
    if (number < 0 || number >= 4 * kPdfFontFamilyCount)
        return 1;
    return kFamilies[number / 4].resources[number % 4];
}
