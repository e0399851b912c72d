| The last of the fading effects, and the voice allocator that every effect and sample request goes
| through.

| $6D TONEFADE E1 priority, E2 volume, E3 pitch, E4 ticks: a fading tone (NOISEFADEB's body).
	at	0x452fa
R_0452fa:
	move.w	#MODE_TONE,-(a7)
	bra.w	E_045214

| The voice allocator: gives the sound request a voice. A voice whose owner and priority are the
| request's is taken back first, whatever it plays (voice 3 takes part only once the start-up has set
| the platform flag); otherwise the voice of the lowest priority, the lower voice on a tie, unless even
| that one is above the request, which is then dropped. A sample request hands the voice to the sample
| player, which writes only its priority; a tone or noise fills it, marked as being filled until its
| last field is written, so that the vertical-blank envelope never steps half a voice. Keeps every
| register.
	at	0x45366
R_045366:
	movem.l	d0-d7/a0-a6,-(a7)
	move.w	g_request_owner.l,d0
	move.b	g_request_priority.l,d1
	moveq	#3,d2				| the last voice that takes part
	tst.b	g_platform_flag.l
	bne.b	1f
	moveq	#2,d2
1:	lea	g_voices.l,a3
	move.w	d2,d3
2:	cmp.w	VOICE_OWNER(a3),d0
	bne.b	3f
	cmp.b	VOICE_PRIORITY(a3),d1
	beq.b	6f				| the owner's own voice at this priority
3:	lea	VOICE_BYTES(a3),a3
	dbra	d3,2b
	lea	g_voices.l,a3			| the candidate: voice 0 ...
	movea.l	a3,a0
	subq.w	#1,d2
4:	lea	VOICE_BYTES(a0),a0
	move.b	VOICE_PRIORITY(a0),d3
	cmp.b	VOICE_PRIORITY(a3),d3
	bge.b	5f
	movea.l	a0,a3				| ... or a later one of lower priority
5:	dbra	d2,4b
	cmp.b	VOICE_PRIORITY(a3),d1
	blt.b	9f				| every voice is above the request: dropped
6:	tst.b	g_request_mode.l
	bpl.b	7f
	bsr.w	R_048ed8			| a sample
	bra.b	9f
7:	move.b	#VOICE_FILLING,(a3)		| state
	move.b	d1,VOICE_PRIORITY(a3)
	move.b	g_request_mode.l,VOICE_MODE(a3)
	move.w	g_request_pitch.l,VOICE_PITCH(a3)
	move.w	g_request_pitch_step.l,VOICE_PITCH_STEP(a3)
	move.b	g_request_volume.l,VOICE_VOLUME(a3)
	clr.b	VOICE_VOLUME+1(a3)		| the volume's fraction
	move.w	g_request_volume_step.l,VOICE_VOLUME_STEP(a3)
	move.w	g_request_ticks.l,VOICE_TICKS(a3)
	move.w	d0,VOICE_OWNER(a3)
	move.b	#VOICE_PLAYING,(a3)		| state
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts
