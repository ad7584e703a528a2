#pragma once
// The report explorer's side of the report scripting functions and parameter dialogs: the functions registered
// with the explorer's own user, report log and period start, and the parameter dialogs that answer the main
// window's questions (the Surgery Log's date range, a standard report's billing provider).
//
//   InstallKestaviewScripting();   // at start-up, once the data module has signed the user in

void InstallKestaviewScripting();
