| The sound request's fields for a sampled effect: rate index, repeat count, PCM address and length.
	at	0x47d9f
g_request_rate:
	.byte	0
g_request_repeats:
	.word	0
g_request_data:
	.long	0
g_request_length:
	.long	0
