#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

class Money;

/// Free helpers shared by the whole client: fixed-width text for receipts, document
/// numbers, amounts in words, variant helpers and time-of-day conversions.
/// The TALU.INI reader and writer are in TaluIni.h.

/// Leading zeros up to Tamanho characters; a longer text raises ENumeroMuitoGrande.
QString StrZero(const QString& Texto, int Tamanho);
QString StrZero(qint64 Numero, int Tamanho);
/// Blanks appended up to Tamanho characters. A longer text is cut when Truncar is set,
/// otherwise it raises EStringMuitoGrande.
QString StrLeft(const QString& Texto, int Tamanho, bool Truncar);
/// Whole copies of Texto until the length is at least Tamanho (may exceed it).
QString Replicar(const QString& Texto, int Tamanho);
/// Blanks added in front, then behind, alternately, until the length is at least Tamanho.
QString Centralizar(const QString& Texto, int Tamanho);
/// Seven-digit version number as "1.001.070"; empty for 0 or less.
QString FormatarVersao(qint64 Numero);

/// The greater / smaller of two values. Money compares by value with Money and with
/// plain numbers; null counts as smaller than any value; the rest as QVariant::compare
/// does. Values that cannot be compared (a text that is not a number against a number,
/// for example) raise EConvertError. On a tie the second value is returned.
QVariant MaiorValor(const QVariant& Valor1, const QVariant& Valor2);
QVariant MenorValor(const QVariant& Valor1, const QVariant& Valor2);
QVariant Escolher(bool Condicao, const QVariant& SeVerdadeiro, const QVariant& SeFalso);
/// Valor unless it is null, else Substituto.
QVariant Nvl(const QVariant& Valor, const QVariant& Substituto);
/// Invalid or null variant.
bool EhNulo(const QVariant& Valor);

int ContarVirgulas(const QString& Texto);
/// Non-overlapping, case-sensitive occurrences; 0 when either text is empty.
int ContarOcorrencias(const QString& Padrao, const QString& Texto);
/// Removes the first (or every, with Todas) occurrence of Parte, ignoring letter case.
QString RemoverTexto(const QString& Texto, const QString& Parte, bool Todas);
/// Accented Latin letters (and "ª", "º") replaced by plain ones; anything else unchanged.
QString RemoverAcentos(const QString& Texto);
/// Trimmed, without ".", "-" and "/".
QString SomenteNumerosDocumento(const QString& Texto);
/// Only the characters 0 to 9.
QString SomenteDigitos(const QString& Texto);
QString RemoverZerosEsquerda(const QString& Texto);
/// "*" becomes "%" and "?" becomes "_".
QString CuringaParaSQL(const QString& Texto);
/// The first part (the SQL list) or the second (the display text) of "( 1, 2 ) ### a e b.".
/// Any other part gives the text "Argumento <n> não encontrado.".
QString ParteArgumento(const QString& Texto, int Numero);
/// After removing every blank, a whole number that fits in 64 bits.
bool EhNumeroInteiro(const QString& Texto);
/// A dotted IPv4 address with no superfluous leading zeros.
bool EhEnderecoIP(const QString& Texto);
/// Validates a CPF (11 digits) or CNPJ (14 digits), punctuation allowed, and returns it
/// formatted. Wrong check digits or length raise ECPFCNPJInvalido; all-equal digits abort
/// silently; empty text gives empty text.
QString FormatarCPFCNPJ(const QString& Texto);
/// An amount of money in Portuguese words ("um real e um centavo"), from 0.01 to
/// 4294967295.99 (rounded to cents first); outside that range raises ERangeError.
QString NumeroParaExtenso(double Valor);
QString NumeroParaExtenso(const Money& Valor);
/// 75 -> "1:15", -75 -> "-1:15".
QString MinutosParaHora(int Minutos);
/// "1:15" or "115" -> 75; empty text -> 0. Minutes of 60 or more abort silently;
/// text that is not a number raises EConvertError.
int HoraParaMinutos(const QString& Texto);

/// Text as an SQL string literal: apostrophes doubled, enclosed in apostrophes. The one way
/// text from outside enters an SQL statement that is not parameterised.
QString QuotedStr(const QString& Texto);
