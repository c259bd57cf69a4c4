#pragma once

#include <QByteArray>
#include <QTextDocument>
#include <QTextFormat>
#include <memory>

/// Rich text (RTF) for QTextDocument, for the subset a rich edit control writes: font and
/// colour tables, character formats (font, size, colour, highlight, bold, italic, underline,
/// strike, super/subscript), paragraph formats (alignment, indents, spacing), bullets and
/// numbering, line breaks, tabs, cp1252 and Unicode characters. Pictures, objects, fields'
/// instructions and every other destination are skipped.
///
/// Units in the document: font sizes in points; indents and spacing in pixels at 96 per inch
/// (15 twips each), what a QTextEdit on a usual screen shows.
namespace DocumentoRtf {

constexpr double TwipsPorPixel = 15;

/// A bulleted block keeps its first-line indent (twips, as read) in this property: Qt draws
/// the bullet left of the text, so the block itself holds no hanging indent.
constexpr int PropriedadeRecuoMarcador = QTextFormat::UserProperty + 0x5254;

/// True when the bytes start with "{\rtf" (after an optional UTF-8 BOM and blanks).
bool EhRtf(const QByteArray& dados);

/// Replaces the content of `destino` with the text. Bytes that are not RTF are plain text
/// (UTF-8, or cp1252 when not valid UTF-8). Text whose RTF names no font or size takes the
/// document's default font. Never fails: truncated, unbalanced or hostile input gives the
/// text read up to the fault; groups nested deeper than a fixed limit share the state of the
/// deepest one kept. False when the RTF's outer group never closed (a text cut short, or
/// groups that do not balance): what was read is then not the whole text.
bool LerRtf(const QByteArray& dados, QTextDocument& destino);
std::unique_ptr<QTextDocument> LerRtf(const QByteArray& dados);

/// The document as RTF: characters of cp1252 as \'hh, the rest as \uN?.
QByteArray EscreverRtf(const QTextDocument& documento);

} // namespace DocumentoRtf
