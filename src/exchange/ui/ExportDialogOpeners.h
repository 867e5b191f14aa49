#pragma once

class QWidget;
class TFDConnection;
struct TExportHandOver;

// The browser's export dialogs, filled from its hand-over and shown modally.
void OpenTextExportDialog(TFDConnection &connection, const TExportHandOver &handOver, QWidget *parent);
void OpenHtmlExportDialog(TFDConnection &connection, const TExportHandOver &handOver, QWidget *parent);
void OpenImagesExportDialog(TFDConnection &connection, const TExportHandOver &handOver, QWidget *parent);
