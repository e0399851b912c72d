| The sampled-effect statements: SAMPLE and SAMPLEG fill the sound request from their operands and the
| sound's header and hand it to the voice allocator; SOUNDOFF stops every sampled effect. And IGNORE1.

| $D5 IGNORE1 E: evaluates one operand and keeps nothing of it but its value in D7.
	at	0x45826
R_045826:
	bsr.w	R_045eba
	rts

| $9D SAMPLE E1 sound, E2 priority, E3 volume, E4 repeats, E5 rate index: plays sampled sound E1 of the
| instance's own bank E4 times at the rate of index E5, or of the sound's own index when E5's low byte
| is 0. A sound that is no sampled sound requests nothing; the request fields written until then stay.
	at	0x45832
R_045832:
	clr.b	g_use_global_bank.l
E_045838:
	move.w	INST_HANDLE(a6),g_request_owner.l
	bsr.w	R_045eba
	move.w	d7,-(a7)			| the sound, looked up once every operand is read
	bsr.w	R_045eba
	move.b	d7,g_request_priority.l
	bsr.w	R_045eba
	move.b	d7,g_request_volume.l
	bsr.w	R_045eba
	move.w	d7,g_request_repeats.l
	bsr.w	R_045eba
	move.b	d7,g_request_rate.l
	move.w	(a7)+,d7
	bsr.w	R_045526
	move.b	(a0),d0				| the sound's type: 1 and 2 are sampled sounds
	subq.b	#1,d0
	cmpi.b	#1,d0
	bhi.b	2f
	tst.b	g_request_rate.l
	bne.b	1f
	move.b	SOUND_RATE(a0),g_request_rate.l
1:	move.l	SOUND_LENGTH(a0),d0
	subi.l	#SOUND_SAMPLES,d0
	move.l	d0,g_request_length.l
	lea	SOUND_SAMPLES(a0),a0
	move.l	a0,g_request_data.l
	move.b	#MODE_SAMPLE,g_request_mode.l
	bsr.w	R_045366
2:	rts

| $9E SAMPLEG: SAMPLE with the sound from the global bank.
	at	0x458d0
R_0458d0:
	move.b	#1,g_use_global_bank.l
	bra.w	E_045838

| $A1 SOUNDOFF: every sampled effect stops, playing or waiting to start; tones, noises and the music go
| on.
R_0458dc:
	bra.w	R_04913c
