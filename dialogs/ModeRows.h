#ifndef KESTRO_MODEROWS_H
#define KESTRO_MODEROWS_H

class QListWidget;

// The five modes as list rows in Mode order, so that a row number is the Mode value.
void insertModeRows(QListWidget* list);

#endif
