#pragma once
// Every text of the message table in English and Russian, in ascending id
// order, with what each text's placeholders are bound to when the table is
// built. Texts that keep a placeholder have their readers fill it.

#include <string>
#include <vector>

#include "host/app_context.h"

struct MessageBinding {
  MessageBinding(int n, MessageId id) : placeholder(n), text(id) {}
  MessageBinding(int n, const std::wstring* value) : placeholder(n), constant(value) {}
  int placeholder;                          // 1 to 4: "$d1" to "$d4"
  MessageId text = -1;                      // bound to the text of this id, or
  const std::wstring* constant = nullptr;   // to this constant
};

struct MessageTextRow {
  MessageId id;
  const wchar_t* english;  // null: the text is `constant`
  const wchar_t* russian;
  std::vector<MessageBinding> bindings;
  const std::wstring* constant = nullptr;
  bool upperCase = false;  // upper-cased (global locale) once added
};

const std::vector<MessageTextRow>& MessageTextRows();
