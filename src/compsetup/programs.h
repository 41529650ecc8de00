// The programs of company installation. None returns: each leaves by naming its successor.
#pragma once

namespace korvo {

void run_system_help();
void run_specify_company_data();
void run_specify_file_sizes();
void run_disk_space_usage();
void run_specify_data_location();
void run_initialize_data_files();
void run_specify_program_location();

}  // namespace korvo
