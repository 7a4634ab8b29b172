#pragma once
// The windows of the tools on a range: the hashes with their Copy and
// verify field, the Fill dialog, the list of every hit, and the statistics.

#include "ByteStatistics.h"
#include "FillPattern.h"
#include "RangeHashes.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

class Document;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeView;
class QTreeWidget;
struct FillRequest;

// The range a tool worked on, in the address pane's form.
QString RangeText(int64_t first, int64_t length);

class HashesDialog : public QDialog {
public:
  HashesDialog(QWidget* parent, int64_t first, int64_t length, const HashValues& values);
  // Every line "NAME: value", as コピー puts them on the clipboard.
  QString AllLines() const;
  QTreeWidget* Table() const { return Rows; }
  QLineEdit* VerifyField() const { return Verify; }
  QLabel* VerifyResult() const { return Verdict; }

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Check();

  HashValues Values;
  QTreeWidget* Rows;
  QLineEdit* Verify;
  QLabel* Verdict;
};

class FillDialog : public QDialog {
public:
  // fill: true when the selection was filled and the dialog may close.
  FillDialog(QWidget* parent, const FillRequest& last, std::function<bool(const FillRequest&)> fill);
  FillRequest Request() const;

private:
  QLineEdit* Pattern;
  QRadioButton* HexButton;
  QRadioButton* ByteButton;
};

// The hits as rows: only their offsets are kept (4 bytes a hit); the bytes
// around a hit are read from the document when the row is shown.
class HitsModel : public QAbstractTableModel {
public:
  HitsModel(QObject* parent, const Document& document, int64_t patternLength);
  // The hits found since the last call, in order.
  void Append(const int32_t* offsets, size_t n);
  int64_t Count() const { return int64_t(Hits.size()); }
  int32_t HitAt(int row) const { return Hits[size_t(row)]; }
  int64_t PatternLength() const { return Length; }
  // Bytes shown per row, from 8 before the hit's start (clamped to the document).
  static constexpr int AroundBytes = 16;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  const Document& Doc;
  int64_t Length;
  std::vector<int32_t> Hits;
};

class FindAllWindow : public QDialog {
public:
  // go: selects the hit of a row in the document.
  FindAllWindow(QWidget* parent, const Document& document, int64_t patternLength, std::function<void(int64_t)> go);
  HitsModel& Model() const { return *Hits; }
  QTreeView* List() const { return View; }
  QLabel* CountLabel() const { return Count; }
  // The count as the scan goes, and its end: cancelled or not.
  void ShowCount(bool ended, bool cancelled);
  void MarkStale();
  bool IsStale() const { return Stale; }
  void GoToRow(int row);

private:
  HitsModel* Hits;
  QTreeView* View;
  QLabel* Count;
  QLabel* StaleLabel;
  std::function<void(int64_t)> OnGo;
  bool Stale = false;
};

// The 256 values' bars; the value and count under the mouse go to OnHover.
class HistogramView : public QWidget {
public:
  HistogramView(QWidget* parent, const ByteCounts& counts);
  void SetLogScale(bool on);
  std::function<void(int value)> OnHover; // -1: the mouse left
  int ValueAt(int x) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  ByteCounts Counts;
  bool LogScale = false;
};

// The entropy of every slice of the document, low blue to high red; a
// click hands the first byte of the slice under it to OnClick.
class EntropyStrip : public QWidget {
public:
  EntropyStrip(QWidget* parent, std::vector<float> strip, int64_t sliceBytes);
  std::function<void(int64_t byte)> OnClick;
  int64_t ByteAt(int x) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  std::vector<float> Strip;
  int64_t SliceBytes;
};

class StatisticsWindow : public QDialog {
public:
  StatisticsWindow(QWidget* parent, int64_t first, int64_t length, const ByteStatistics& stats,
                   std::function<void(int64_t)> moveTo);
  HistogramView* Histogram() const { return Bars; }
  EntropyStrip* Strip() const { return StripView; }
  QLabel* HoverLabel() const { return Hover; }
  QLabel* EntropyLabel() const { return Entropy; }
  QCheckBox* LogScale() const { return LogBox; }
  // The window's picture as a PNG file; false when it cannot be written.
  bool SavePng(const QString& path);

private:
  void AskAndSave();

  HistogramView* Bars;
  EntropyStrip* StripView;
  QLabel* Hover;
  QLabel* Entropy;
  QCheckBox* LogBox;
  QWidget* Picture; // what Save as PNG draws
};
