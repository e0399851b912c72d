| The dos wrappers' state (zero at load): the lock of the drive queried last, and the flag that a file
| was written since the last close.
	at	0x47aa6
g_drive_lock:
	.long	0
g_write_flag:
	.byte	0
