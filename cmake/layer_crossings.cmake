# Headers of a higher layer that the product's libraries still include, for the includes
# tests/core/include_layers_allowed.txt lists.  A line here goes with its entries there (the
# include test fails on a header granted here that no entry of the library's files includes);
# with that list empty, this file is empty too.

# db/connection.h -> platform/message_box.h
veskarin_crossing_headers(veskarin_db PUBLIC platform/message_box.h)
# browse/date_editor.*, browse/delete_row.cpp, browse/record_browser.* -> platform/message_box.h,
# resources/templates.h
veskarin_crossing_headers(veskarin_browse PUBLIC platform/message_box.h resources/templates.h)
# cli/db_commands.h -> platform/message_box.h
veskarin_crossing_headers(veskarin_cli_commands PUBLIC platform/message_box.h)
# print/view_print_preview.cpp, response/ui/amp_freq_dlg.cpp -> app/calibration_dlg.h, which
# brings the main window's panels with it.
veskarin_crossing_headers(veskarin_print PRIVATE TARGET veskarin_app)
veskarin_crossing_headers(veskarin_response_ui PRIVATE TARGET veskarin_app)
# app/first_start.cpp -> cli/db_commands.h, cli/options.h: veskarin_app links
# veskarin_cli_commands (app/CMakeLists.txt).
